#include "app/CommandLine.hpp"
#include "app/DataFolderLock.hpp"
#include "app/GameRun.hpp"
#include "app/ReplayFolder.hpp"
#include "app/SaveTool.hpp"
#include "app/Soak.hpp"
#include "app/SolveTool.hpp"
#include "app/WebSetup.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "game/GameClasses.hpp"

#ifdef FW_HAS_DESKTOP
#include "backends/desktop/WindowLoop.hpp"
#endif

#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>

namespace {

#ifdef FW_HAS_DESKTOP
// Plays the run in a window; nothing, with the reason in `why`, when no window can be opened.
std::optional<int> run_in_window(const app::RunOptions& options, std::string& why) {
    const auto scene = options.scene.empty() ? app::default_scene() : options.scene;
    const app::RunSettings settings = app::run_settings(options);
    auto window =
        desktop::WindowLoop::open(scene.parent_path(), settings.data_folder / "window.json", why);
    if (!window)
        return std::nullopt;
    const app::WebSetup web(options);
    // In the window the player closes each advertisement; a replay has nobody to close them.
    platform::Services services = window->make_services(settings.platform, settings.data_folder,
                                                        settings.ads, !options.replay.empty());
    services.web = web.make_web_requests();
    app::RunningGame run(game::game_classes(), std::move(services),
                         {settings.seed, &window->log()});
    if (!app::start_run(run, settings, options, -1, app::shown_log_level(options, true)))
        return 1;
    web.apply(run.game());
    window->run(run);
    int status = app::finish_run(run, options);
    if (!options.screenshot.empty() && !window->write_screenshot(run.game(), options.screenshot))
        status = 1;
    return status;
}
#endif

// The window when there is a display; without one the game still runs, headless.
int run_with_window(const app::RunOptions& options) {
#ifdef FW_HAS_DESKTOP
    std::string why;
    if (const auto status = run_in_window(options, why))
        return *status;
#else
    const std::string why = "this build has no window";
#endif
    std::cerr << "fernwick: " << why << "; running without a window\n";
    if (!options.screenshot.empty())
        std::cerr << "fernwick: no window, so no screenshot is written to "
                  << options.screenshot.string() << "\n";
    return app::run_headless(options);
}

// The run's data folder, made and held for this process: a replay without --data-dir gets a
// private one, removed at the end; a folder another running game holds is refused.
int run_game(app::RunOptions run) {
    std::optional<app::ReplayFolder> replay_folder;
    if (run.data_folder.empty() && !run.replay.empty()) {
        replay_folder.emplace();
        run.data_folder = replay_folder->path();
    }
    if (run.data_folder.empty())
        run.data_folder = app::default_data_folder();
    if (run.data_folder.empty()) {
        std::cerr << "fernwick: there is no folder for the save: neither HOME nor XDG_DATA_HOME "
                     "is set; give one with --data-dir DIR\n";
        return 2;
    }
    std::error_code ignored;
    std::filesystem::create_directories(run.data_folder, ignored);
    const app::DataFolderLock lock(run.data_folder);
    if (lock.state() == app::DataFolderLock::State::Busy) {
        std::cerr << "fernwick: the game is already running with the data folder "
                  << run.data_folder.string()
                  << "; close it first, or give another folder with --data-dir DIR\n";
        return 3;
    }
    if (!run.headless)
        return run_with_window(run);
    return app::run_headless(run);
}

} // namespace

int main(int argc, char** argv) {
    // A closed standard error (a pipe whose reader went away) must not end the game mid-save.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto cl = app::parse_command_line(args, error);
    if (!cl) {
        std::cerr << "fernwick: " << error << "\n" << app::usage();
        return 2;
    }
    switch (cl->command) {
    case app::Command::Help:
        std::cout << app::usage();
        return 0;
    case app::Command::Lint: {
        int status = 0;
        for (const auto& file : cl->arguments)
            status |= app::lint_with_analysis(file, std::cout);
        return status;
    }
    case app::Command::Solve:
        return app::solve_command(
            {cl->arguments[0], cl->solve_save, cl->solve_required, cl->solve_replay}, std::cout,
            std::cerr);
    case app::Command::SaveDump:
        return app::save_dump(cl->arguments[0], std::cout, std::cerr);
    case app::Command::SaveWrite:
        return app::save_write(cl->arguments[0], cl->arguments[1], std::cerr);
    case app::Command::Soak:
        return app::soak_command(cl->arguments, std::cout, std::cerr);
    case app::Command::Run:
        break;
    }
    return run_game(cl->run);
}
