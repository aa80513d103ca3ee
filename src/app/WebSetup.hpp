#pragma once

// A run's settings file and what follows from it: the sample feeds it serves, the web
// requests of the run (libcurl, pictures measured with SDL_image; in the browser the page's
// fetch) and the settings the game reads from its registry. Lives as long as the run. In the
// browser the sample feeds are served beside the page, from the game's folder.

#include "app/CommandLine.hpp"
#include "app/SampleFeeds.hpp"
#include "core/Settings.hpp"
#include "engine/Game.hpp"
#include "platform/WebRequests.hpp"

#include <memory>
#include <string>
#include <vector>

namespace app {

class WebSetup {
  public:
    // The file of --settings, else settings.json beside the scene (when there is one).
    // Problems are kept for the game's log; the defaults stand in for a file with problems.
    explicit WebSetup(const RunOptions& options);

    // The run's web requests, for its services.
    [[nodiscard]] std::unique_ptr<platform::WebRequests> make_web_requests() const;
    // Before the first frame: the settings into the registry, the file's problems into the
    // log as errors.
    void apply(engine::Game& game) const;

    [[nodiscard]] const core::Settings& settings() const { return settings_; }
    [[nodiscard]] const std::vector<std::string>& problems() const { return problems_; }

  private:
    void start_samples(const std::filesystem::path& settings_folder);
    // Serves the sample feeds' folder; their base address, empty when they cannot be served.
    [[nodiscard]] std::string serve_samples(const std::filesystem::path& folder);

    core::Settings settings_;
    std::vector<std::string> problems_;
    std::shared_ptr<SampleFeeds> samples_; // shared: a browser build has none to destroy
};

} // namespace app
