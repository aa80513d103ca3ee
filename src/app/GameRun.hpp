#pragma once

#include "app/CommandLine.hpp"

namespace app {

// Where the demo game's files live, and the player's data folder when none is given.
[[nodiscard]] std::filesystem::path default_scene();
[[nodiscard]] std::filesystem::path default_data_folder();

// Runs the game without a window on a fixed 1/60 s clock, printing the engine's log to
// standard error. Returns 1 when the scene is refused, else 0.
int run_headless(const RunOptions& options);

} // namespace app
