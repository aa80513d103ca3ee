#include "app/GameRun.hpp"

#include "app/Replay.hpp"
#include "app/RunSettings.hpp"
#include "game/GameClasses.hpp"

#include <chrono>
#include <cstdlib>
#include <iostream>

namespace app {

std::filesystem::path default_scene() {
    if (const char* dir = std::getenv("FERNWICK_GAME_DIR"))
        return std::filesystem::path(dir) / "scene.json";
    return std::filesystem::path(FW_SOURCE_DIR) / "games" / "fernwick" / "scene.json";
}

std::filesystem::path default_data_folder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "fernwick";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "fernwick";
    return std::filesystem::temp_directory_path() / "fernwick";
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
    std::cerr << "fernwick: replay " << (steps ? file.string() + ": " : "") << error << "\n";
    return 1;
}

} // namespace

// A replay plays from a new game and must never touch the player's own save: without
// --data-dir it gets an empty folder of its own.
std::filesystem::path replay_data_folder() {
    const auto base = std::filesystem::temp_directory_path() / "fernwick-replays";
    std::error_code ec;
    std::filesystem::create_directories(base, ec);
    for (unsigned n = 0;; ++n) {
        const auto folder =
            base /
            ("run-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count()) +
             "-" + std::to_string(n));
        if (std::filesystem::create_directory(folder, ec))
            return folder;
        if (ec)
            return base;
    }
}

headless::Harness::Options harness_options(const RunOptions& options) {
    headless::Harness::Options ho;
    if (!options.data_folder.empty())
        ho.data_folder = options.data_folder;
    else
        ho.data_folder = options.replay.empty() ? default_data_folder() : replay_data_folder();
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

int run_headless(const RunOptions& options) {
    const RunSettings settings(options);
    headless::Harness h(game::game_classes(), settings.with_web(harness_options(options)));
    if (!load_run_scene(h, options))
        return 1;
    settings.apply(h.game());
    return play_run(h, options, options.frames >= 0 ? options.frames : 600);
}

} // namespace app
