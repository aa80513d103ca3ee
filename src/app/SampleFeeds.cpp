#include "app/SampleFeeds.hpp"

#include "core/Settings.hpp"

#include <chrono>
#include <fstream>
#include <httplib.h>
#include <sstream>

namespace app {

namespace {

const char* content_type(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".png")
        return "image/png";
    if (ext == ".svg")
        return "image/svg+xml";
    return "application/json";
}

// The file a request path names inside the folder; empty when it leaves the folder or
// names nothing.
std::filesystem::path file_for(const std::filesystem::path& folder, const std::string& path) {
    if (path.find("..") != std::string::npos || path.find('\\') != std::string::npos)
        return {};
    const std::filesystem::path asked = folder / std::filesystem::path(path).relative_path();
    std::error_code ec;
    if (std::filesystem::is_regular_file(asked, ec))
        return asked;
    std::filesystem::path with_json = asked;
    with_json += ".json";
    if (std::filesystem::is_regular_file(with_json, ec))
        return with_json;
    return {};
}

} // namespace

SampleFeeds::SampleFeeds(std::filesystem::path folder)
    : folder_(std::move(folder)), server_(std::make_unique<httplib::Server>()) {
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        const std::filesystem::path file = file_for(folder_, request.path);
        std::ifstream in(file, std::ios::binary);
        if (file.empty() || !in) {
            response.status = 404;
            return;
        }
        std::stringstream body;
        body << in.rdbuf();
        std::string text = body.str();
        // The sample files name each other by "${samples}", the port being known only now.
        if (file.extension() == ".json")
            for (auto at = text.find(core::Settings::kSamples); at != std::string::npos;
                 at = text.find(core::Settings::kSamples, at + base_.size()))
                text.replace(at, std::char_traits<char>::length(core::Settings::kSamples), base_);
        response.set_content(text, content_type(file));
    });
    // A connection kept open costs the server's thread a wake every few milliseconds while
    // it waits for the next request; on loopback a new connection per request is cheaper.
    server_->set_keep_alive_max_count(1);
    const int port = server_->bind_to_any_port("127.0.0.1");
    if (port <= 0)
        return;
    base_ = "http://127.0.0.1:" + std::to_string(port);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only ends a server that is already listening.
    for (int i = 0; i < 500 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

SampleFeeds::~SampleFeeds() {
    server_->stop();
    if (thread_.joinable())
        thread_.join();
}

} // namespace app
