/*
 * Settles at construction which settings file the run uses, reads it, and points the settings'
 * addresses at the sample feeds when the file names a folder of them. Serving differs by build:
 * natively a SampleFeeds object gives the base address, in the browser it is worked out from the
 * folder's path. Problems met on the way collect in problems_, because there is no game to log to
 * yet; apply hands them over later together with the settings.
 */
#include "app/WebSetup.hpp"

#include "app/GameRun.hpp"
#include "core/Global.hpp"

#ifdef __EMSCRIPTEN__
#include "backends/web/FetchWebRequests.hpp"
#include "backends/web/PageAddress.hpp"
#else
#include "backends/curl/CurlWebRequests.hpp"
#include "backends/pictures/SdlPictureDecoder.hpp"
#endif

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
    // A file named in the options is read without checking that it exists, while a missing default
    // one is skipped and settings_ keeps its defaults. The error_code overload makes a failed
    // check count as missing instead of throwing.
    if (!options.settings.empty() || std::filesystem::exists(file, ec))
        settings_ = core::Settings::read(file, problems_);
    start_samples(file.parent_path());
}

void WebSetup::start_samples(const std::filesystem::path& settings_folder) {
    if (settings_.sample_feeds.empty())
        return;
    const std::string base = serve_samples(settings_folder / settings_.sample_feeds);
    if (base.empty())
        problems_.push_back("the sample feeds could not be served on a loopback port");
    for (std::string* address : {&settings_.spreadsheet_host, &settings_.distributor_files,
                                 &settings_.maker_files, &settings_.completion_list})
        *address = core::Settings::resolve(*address, base);
}

#ifdef __EMSCRIPTEN__

// The page's server serves the game's folder beside the page (./run web serve), at the path
// the folder has in the browser's file system.
std::string WebSetup::serve_samples(const std::filesystem::path& folder) {
    // relative_path drops the leading slash, so /games/fernwick/samples becomes
    // games/fernwick/samples.
    return web::page_address(folder.relative_path().generic_string());
}

std::unique_ptr<platform::WebRequests> WebSetup::make_web_requests() const {
    return std::make_unique<web::FetchWebRequests>();
}

#else

std::string WebSetup::serve_samples(const std::filesystem::path& folder) {
    // Held in a member so that the feeds last as long as this object, not just this call.
    samples_ = std::make_shared<SampleFeeds>(folder);
    return samples_->base();
}

std::unique_ptr<platform::WebRequests> WebSetup::make_web_requests() const {
    return std::make_unique<curl_backend::CurlWebRequests>(
        std::make_unique<pictures::SdlPictureDecoder>());
}

#endif

void WebSetup::apply(engine::Game& game) const {
    for (const std::string& problem : problems_)
        game.log().error(problem);
    core::Registry& r = core::Global::registry(game);
    r.settings = settings_;
    r.website_name = settings_.maker_portal_domain;
}

} // namespace app
