#pragma once

// The demo's sample feeds, served by the game itself on a loopback port for as long as the
// object lives, so that a machine without internet still shows the promotions. A GET of
// /a/b answers the file FOLDER/a/b, or FOLDER/a/b.json when that exists instead; anything
// outside the folder, or missing, is a 404. "${samples}" in a JSON file is served as the
// server's own base address. Requests are answered on the server's own thread
// and never logged (the spreadsheet addresses carry the API key).

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace app {

class SampleFeeds {
  public:
    // Serves the folder; `base()` is empty when no port could be bound.
    explicit SampleFeeds(std::filesystem::path folder);
    ~SampleFeeds();
    SampleFeeds(const SampleFeeds&) = delete;
    SampleFeeds& operator=(const SampleFeeds&) = delete;

    // "http://127.0.0.1:PORT", or empty.
    [[nodiscard]] const std::string& base() const { return base_; }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::string base_;
};

} // namespace app
