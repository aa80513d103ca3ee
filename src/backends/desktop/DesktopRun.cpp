/*
 * Opens the window, loads the scene into a harness, plays it and returns the exit status. The
 * harness calls back into the WindowRun after a frame, and the two share the window and data
 * folder for the length of the run. A screenshot, when asked for, is written after play has ended.
 */
#include "backends/desktop/DesktopRun.hpp"

#include "app/GameRun.hpp"
#include "app/RunSettings.hpp"
#include "backends/desktop/Window.hpp"
#include "backends/desktop/WindowRun.hpp"
#include "game/GameClasses.hpp"

#include <SDL.h>
#include <SDL_image.h>

namespace desktop {

namespace {

// SDL and its image loader, for as long as the window runs.
struct SdlLibraries {
    SdlLibraries() { IMG_Init(IMG_INIT_PNG); }
    ~SdlLibraries() {
        IMG_Quit();
        SDL_Quit();
    }
};

} // namespace

std::optional<int> run_window(const app::RunOptions& options, std::string& error) {
    // Declared first so that it is destroyed last: the window and the run are gone before
    // SDL_Quit.
    SdlLibraries libraries;
    auto window = Window::open("Fernwick Lodge Escape", {1280, 720}, error);
    if (!window)
        return std::nullopt;
    const app::RunSettings settings(options);
    headless::Harness::Options harness_options = settings.with_web(app::harness_options(options));
    harness_options.real_time_while_fetching = false; // the window keeps to real time itself
    headless::Harness harness(game::game_classes(), harness_options);
    const auto scene = options.scene.empty() ? app::default_scene() : options.scene;
    WindowRun run(harness, *window, scene.parent_path(), harness_options.data_folder);
    // The window did open, so a scene that fails to load gives status 1; an empty result would
    // tell the caller there was no window.
    if (!app::load_run_scene(harness, options))
        return 1;
    settings.apply(harness.game());
    run.fit_canvas();
    harness.set_after_frame([&run] { run.after_frame(); });
    int status = app::play_run(harness, options, options.frames);
    // The callback holds a reference to run, which is destroyed before the harness.
    harness.set_after_frame(nullptr);
    if (!options.screenshot.empty() && !run.write_screenshot(options.screenshot))
        status = 1;
    return status;
}

} // namespace desktop
