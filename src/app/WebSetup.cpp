#include "app/WebSetup.hpp"

#include "app/GameRun.hpp"
#include "backends/curl/CurlWebRequests.hpp"
#include "backends/pictures/SdlPictureDecoder.hpp"
#include "core/Global.hpp"

namespace app {

namespace {

std::filesystem::path settings_file(const RunOptions& options) {
    if (!options.settings.empty())
        return options.settings;
    const auto scene = options.scene.empty() ? default_scene() : options.scene;
    return scene.parent_path() / "settings.json";
}

} // namespace

WebSetup::WebSetup(const RunOptions& options) {
    const std::filesystem::path file = settings_file(options);
    std::error_code ec;
    if (!options.settings.empty() || std::filesystem::exists(file, ec))
        settings_ = core::Settings::read(file, problems_);
    start_samples(file.parent_path());
}

void WebSetup::start_samples(const std::filesystem::path& settings_folder) {
    if (settings_.sample_feeds.empty())
        return;
    samples_ = std::make_unique<SampleFeeds>(settings_folder / settings_.sample_feeds);
    if (samples_->base().empty())
        problems_.push_back("the sample feeds could not be served on a loopback port");
    for (std::string* address : {&settings_.spreadsheet_host, &settings_.distributor_files,
                                 &settings_.maker_files, &settings_.completion_list})
        *address = core::Settings::resolve(*address, samples_->base());
}

std::unique_ptr<platform::WebRequests> WebSetup::make_web_requests() const {
    return std::make_unique<curl_backend::CurlWebRequests>(
        std::make_unique<pictures::SdlPictureDecoder>());
}

void WebSetup::apply(engine::Game& game) const {
    for (const std::string& problem : problems_)
        game.log().error(problem);
    core::Registry& r = core::Global::registry(game);
    r.settings = settings_;
    r.website_name = settings_.maker_portal_domain;
}

} // namespace app
