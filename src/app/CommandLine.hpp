#pragma once

// The game executable's arguments:
//   fernwick [--headless] [--watch] [--scene FILE] [--data-dir DIR]
//            [--platform android|web|ios|desktop] [--frames N] [--seed N] [--replay FILE]
//            [--screenshot FILE]
//            [--log info|warning|error] [--ad-sim FILE]
//            [--settings FILE]
//   fernwick lint FILE...
//   fernwick solve FILE [--save SAVE] [--required] [--replay OUT]
//   fernwick save dump FILE
//   fernwick save write JSON OUT
//   fernwick soak [SECONDS] [SEED]

#include "engine/Log.hpp"
#include "platform/PlatformKind.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct RunOptions {
    bool headless = false;
    bool watch = false;                // reload the scene file when it changes (SceneWatch.hpp)
    std::filesystem::path scene;       // empty: the demo game's scene
    std::filesystem::path data_folder; // empty: the user's data folder for the game
    platform::PlatformKind platform = platform::PlatformKind::Desktop;
    int frames = -1;        // headless: frames to run; -1 = until the game quits or 10 s passed
                            // (with --watch: until the game quits)
    std::uint32_t seed = 0; // 0: seeded from the clock
    std::filesystem::path replay;     // empty: no replay
    std::filesystem::path screenshot; // window: a PNG of the last frame, written at the end
    std::filesystem::path settings;   // empty: settings.json beside the scene, when there is one
    // The least level of the log lines shown on standard error; nothing: the run's default.
    std::optional<engine::LogLevel> log_level;
    std::filesystem::path ad_sim; // the simulated ad networks' settings (AdSimulation.hpp)
};

enum class Command { Run, Lint, Solve, SaveDump, SaveWrite, Soak, Help };

struct CommandLine {
    Command command = Command::Run;
    RunOptions run;
    std::vector<std::string> arguments; // lint files; save tool paths; the scene to solve; soak
                                        // time and seed
    std::string solve_save;             // solve: the saved game to start from
    bool solve_required = false;        // solve: also list what every order passes through
    std::string solve_replay;           // solve: where to write the order as a replay
};

// Parses argv; a malformed command line yields nothing and a message in `error`.
[[nodiscard]] std::optional<CommandLine> parse_command_line(const std::vector<std::string>& args,
                                                            std::string& error);

[[nodiscard]] const char* usage();

} // namespace app
