#pragma once

// Every service simulated, for a game that meets no real outside world: tests, headless runs
// and the scene linter.

#include "PlatformKind.hpp"
#include "Services.hpp"

#include <filesystem>

namespace platform {

// Simulated app services of that kind over that data folder, scripted dialogs, a simulated
// screen capture and simulated push notifications.
[[nodiscard]] Services simulated_services(PlatformKind kind, std::filesystem::path data_folder);

} // namespace platform
