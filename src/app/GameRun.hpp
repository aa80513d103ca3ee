#pragma once

#include "app/CommandLine.hpp"
#include "backends/headless/Harness.hpp"

#include <iosfwd>

namespace app {

// Where the demo game's files live, and the player's data folder when none is given.
[[nodiscard]] std::filesystem::path default_scene();
[[nodiscard]] std::filesystem::path default_data_folder();

// The harness settings for a run: data folder (created), platform kind and seed.
[[nodiscard]] headless::Harness::Options harness_options(const RunOptions& options);

// Plays the run on a loaded game: the replay when one is given, else frames until the game
// quits or `frame_limit` frames passed (-1: no limit). Returns the exit status: 1 when the
// replay cannot be read or a step fails (the reason, naming the line, on standard error).
int play_run(headless::Harness& harness, const RunOptions& options, int frame_limit);

// The least level of the log lines a run shows: the one asked for, else every line headless
// (tests and replays read them) and warnings and errors in the window.
[[nodiscard]] engine::LogLevel shown_log_level(const RunOptions& options, bool in_window);

// Writes each log line of `least` level or above to `out` as "[level] text"; the log itself
// keeps every line whatever is shown.
[[nodiscard]] engine::Log::Sink log_printer(std::ostream& out, engine::LogLevel least);

// Loads the run's scene into the harness, showing its log lines of `least` level or above on
// standard error.
bool load_run_scene(headless::Harness& harness, const RunOptions& options, engine::LogLevel least);

// Runs the game without a window on a fixed 1/60 s clock, printing the engine's log to
// standard error. Returns 1 when the scene is refused or the replay fails, else 0.
int run_headless(const RunOptions& options);

} // namespace app
