#pragma once

// The game in a window: the run's scene drawn with SDL, mouse, touch and keys into the
// engine's input, sound through the mixer, native message boxes and screen captures.

#include "app/CommandLine.hpp"

#include <optional>
#include <string>

namespace desktop {

// Plays the run in a window and returns its exit status; nothing, with the reason in
// `error`, when no window can be opened (the caller may run without one).
[[nodiscard]] std::optional<int> run_window(const app::RunOptions& options, std::string& error);

} // namespace desktop
