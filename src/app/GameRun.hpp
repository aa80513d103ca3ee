#pragma once

#include "app/CommandLine.hpp"
#include "backends/headless/Harness.hpp"

namespace app {

// Where the demo game's files live, and the player's data folder when none is given: below
// XDG_DATA_HOME, else below the home folder (HOME, else the user's entry in the password
// database); empty when the user has neither, never a folder other users share.
[[nodiscard]] std::filesystem::path default_scene();
[[nodiscard]] std::filesystem::path default_data_folder();

// The harness settings for a run: data folder (created), platform kind and seed.
[[nodiscard]] headless::Harness::Options harness_options(const RunOptions& options);

// Plays the run on a loaded game: the replay when one is given, else frames until the game
// quits or `frame_limit` frames passed (-1: no limit). Returns the exit status: 1 when the
// replay cannot be read or a step fails (the reason, naming the line, on standard error).
int play_run(headless::Harness& harness, const RunOptions& options, int frame_limit);

// Loads the run's scene into the harness, reporting the engine's log on standard error.
bool load_run_scene(headless::Harness& harness, const RunOptions& options);

// Runs the game without a window on a fixed 1/60 s clock, printing the engine's log to
// standard error. SIGINT and SIGTERM end it as quitting does, after the last save is written.
// Returns 1 when the scene is refused or the replay fails, else 0.
int run_headless(const RunOptions& options);

} // namespace app
