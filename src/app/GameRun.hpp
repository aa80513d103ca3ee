#pragma once

// A run of the game from the command line, the same in a window and without one: where its
// files and the player's data live, and the run's start and end around a backend's loop.
//
// The game's files (scene, art, sounds) are found at run time, first found wins:
//   1. the folder named by the FERNWICK_GAME_DIR environment setting;
//   2. games/fernwick next to the executable (the build links it there);
//   3. games/fernwick below the working folder.

#include "app/CommandLine.hpp"
#include "app/RunningGame.hpp"
#include "engine/Log.hpp"
#include "platform/AdSimulation.hpp"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

[[nodiscard]] std::filesystem::path game_folder();
[[nodiscard]] std::filesystem::path default_scene(); // scene.json in the game folder
// The player's data folder when none is given: below XDG_DATA_HOME, else below the home
// folder (HOME, else the user's entry in the password database); empty when the user has
// neither, never a folder other users share.
[[nodiscard]] std::filesystem::path default_data_folder();

struct RunSettings {
    std::filesystem::path data_folder; // exists
    platform::PlatformKind platform = platform::PlatformKind::Desktop;
    std::uint32_t seed = 1;
    // The simulated ad networks' behaviour from --ad-sim; the defaults when the file is
    // missing or refused, with why in `ad_problems` (start_run logs them).
    platform::AdSimulation ads;
    std::vector<engine::LogLine> ad_problems;
};
// A replay without --data-dir gets an empty folder of its own, never the player's.
[[nodiscard]] RunSettings run_settings(const RunOptions& options);

// The least level of the log lines a run shows: the one asked for, else every line headless
// (tests and replays read them) and warnings and errors in the window.
[[nodiscard]] engine::LogLevel shown_log_level(const RunOptions& options, bool in_window);

// Writes each log line of `least` level or above to `out` as "[level] text"; the log itself
// keeps every line whatever is shown.
[[nodiscard]] engine::Log::Sink log_printer(std::ostream& out, engine::LogLevel least);

// Sends the log's lines of `least` level or above to standard error (those written before
// too), loads the run's scene and begins its replay, or limits the run to --frames
// (`default_frames` without it, no limit with --watch; negative: no limit), and watches the
// scene file with --watch. False when the scene is refused or the replay cannot be read (the
// reason on standard error).
bool start_run(RunningGame& run, const RunOptions& options, long long default_frames,
               engine::LogLevel least);
// As above, logging the problems of the run's ad settings file first.
bool start_run(RunningGame& run, const RunSettings& settings, const RunOptions& options,
               long long default_frames, engine::LogLevel least);
// The exit status once the loop is over: 1 when a replay failed (the line and the reason on
// standard error), else 0.
int finish_run(const RunningGame& run, const RunOptions& options);

// Runs the game without a window on the fixed 1/60 s clock: 600 frames unless --frames or
// --watch says otherwise, or the replay. SIGINT and SIGTERM end it as quitting does, after the last
// save is written. Returns 1 when the scene is refused or the replay fails, else 0.
int run_headless(const RunOptions& options);

} // namespace app
