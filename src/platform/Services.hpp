#pragma once

#include "AppServices.hpp"

#include <memory>

namespace platform {

// The outside world as one running game sees it. The program that starts the game fills it
// (simulated implementations for tests and headless runs, real ones for the desktop and web).
struct Services {
    std::unique_ptr<AppServices> app;
};

} // namespace platform
