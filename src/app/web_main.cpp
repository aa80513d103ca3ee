// The game in a browser. The host page prepares the file system before it starts the game:
// the game's folder (scene and settings) at /games/fernwick, the player's saves synced in
// from the browser's storage at the data folder, a replay file when the page was asked for
// one; then it calls main with the command line's options (--data-dir, --replay, --log, ...).
// The game then runs on the browser's frames, after main has returned.

#include "app/CommandLine.hpp"
#include "app/GameRun.hpp"
#include "app/WebSetup.hpp"
#include "backends/web/BrowserLoop.hpp"
#include "core/Global.hpp"
#include "game/GameClasses.hpp"

#include <iostream>
#include <memory>

namespace {

// Everything the running game needs, alive until the page goes away: main returns while the
// game runs on.
struct BrowserRun {
    app::RunOptions options;
    app::RunSettings settings;
    app::WebSetup web;
    web::BrowserLoop loop;
    std::unique_ptr<app::RunningGame> run;

    explicit BrowserRun(const app::RunOptions& o)
        : options(o), settings(app::run_settings(o)), web(o) {}
};

int start(const app::RunOptions& options) {
    auto* browser = new BrowserRun(options); // lives as long as the page
    platform::Services services = browser->loop.make_services(browser->settings.data_folder);
    services.web = browser->web.make_web_requests();
    browser->run = std::make_unique<app::RunningGame>(
        game::game_classes(), std::move(services),
        app::RunningGame::Options{browser->settings.seed, &browser->loop.log()});
    app::RunningGame& run = *browser->run;
    if (!app::start_run(run, browser->settings, options, -1, app::shown_log_level(options, true)))
        return 1;
    browser->web.apply(run.game());
    web::BrowserLoop::on_domain([&run](const std::string& domain) {
        if (core::Global* global = core::Global::find(run.game()))
            global->zintra_call(domain);
    });
    browser->loop.run(run, [browser] {
        if (core::Global* global = core::Global::find(browser->run->game()))
            global->flush_saves();
        app::finish_run(*browser->run, browser->options);
    });
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = app::parse_command_line(args, error);
    if (!cl || cl->command != app::Command::Run) {
        std::cerr << "fernwick: " << (cl ? "the browser runs only the game" : error) << "\n";
        return 2;
    }
    cl->run.platform = platform::PlatformKind::WebPlayer;
    return start(cl->run);
}
