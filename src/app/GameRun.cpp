#include "app/GameRun.hpp"

#include "app/Replay.hpp"
#include "game/GameClasses.hpp"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <pwd.h>
#include <unistd.h>

namespace app {

std::filesystem::path default_scene() {
    if (const char* dir = std::getenv("FERNWICK_GAME_DIR"))
        return std::filesystem::path(dir) / "scene.json";
    return std::filesystem::path(FW_SOURCE_DIR) / "games" / "fernwick" / "scene.json";
}

std::filesystem::path default_data_folder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "fernwick";
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && *user->pw_dir)
            home = user->pw_dir;
    if (home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "fernwick";
    return {};
}

namespace {

std::uint32_t seed_for(const RunOptions& o) {
    if (o.seed != 0)
        return o.seed;
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

int play_replay_file(headless::Harness& harness, const std::filesystem::path& file) {
    std::string error;
    const auto steps = load_replay(file, error);
    if (steps && play_replay(harness, *steps, error)) {
        std::cerr << "fernwick: replay " << file.string() << ": every step passed\n";
        return 0;
    }
    std::cerr << "fernwick: " << (steps ? "replay " + file.string() + ": " : "") << error << "\n";
    return 1;
}

} // namespace

headless::Harness::Options harness_options(const RunOptions& options) {
    headless::Harness::Options ho;
    ho.data_folder = options.data_folder.empty() ? default_data_folder() : options.data_folder;
    std::error_code ec;
    std::filesystem::create_directories(ho.data_folder, ec);
    ho.platform = options.platform;
    ho.seed = seed_for(options);
    return ho;
}

bool load_run_scene(headless::Harness& harness, const RunOptions& options) {
    harness.log().set_sink([](const engine::LogLine& line) {
        std::cerr << "[" << engine::to_string(line.level) << "] " << line.text << "\n";
    });
    return harness.load(options.scene.empty() ? default_scene() : options.scene);
}

int play_run(headless::Harness& harness, const RunOptions& options, int frame_limit) {
    if (!options.replay.empty())
        return play_replay_file(harness, options.replay);
    for (int i = 0; (frame_limit < 0 || i < frame_limit) && !harness.app().quit_requested(); ++i)
        harness.frame();
    return 0;
}

namespace {

volatile std::sig_atomic_t stop_signal = 0;

void on_stop_signal(int signal) {
    stop_signal = signal;
}

} // namespace

int run_headless(const RunOptions& options) {
    headless::Harness h(game::game_classes(), harness_options(options));
    if (!load_run_scene(h, options))
        return 1;
    // An end signal quits as the exit dialog does, so the last save is written before the end.
    std::signal(SIGINT, on_stop_signal);
    std::signal(SIGTERM, on_stop_signal);
    h.set_after_frame([&h] {
        if (stop_signal != 0)
            h.app().quit();
    });
    return play_run(h, options, options.frames >= 0 ? options.frames : 600);
}

} // namespace app
