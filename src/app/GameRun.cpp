#include "app/GameRun.hpp"

#include "app/GameClasses.hpp"
#include "backends/headless/Harness.hpp"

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
    return static_cast<std::uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count());
}

} // namespace

int run_headless(const RunOptions& options) {
    headless::Harness::Options ho;
    ho.data_folder = options.data_folder.empty() ? default_data_folder() : options.data_folder;
    std::error_code ec;
    std::filesystem::create_directories(ho.data_folder, ec);
    ho.platform = options.platform;
    ho.seed = seed_for(options);
    headless::Harness h(game_classes(), ho);
    h.log().set_sink([](const engine::LogLine& line) {
        std::cerr << "[" << engine::to_string(line.level) << "] " << line.text << "\n";
    });
    if (!h.load(options.scene.empty() ? default_scene() : options.scene))
        return 1;
    const int frames = options.frames >= 0 ? options.frames : 600;
    for (int i = 0; i < frames && !h.app().quit_requested(); ++i)
        h.frame();
    return 0;
}

} // namespace app
