#pragma once

// The services of a game without a window: the simulated application services (recording
// every call), scripted dialogs, a simulated screen capture and simulated notifications.

#include "platform/PlatformKind.hpp"
#include "platform/Services.hpp"

#include <filesystem>

namespace headless {

// Every service is set; `app` is a platform::SimulatedAppServices on `data_folder`.
[[nodiscard]] platform::Services simulated_services(platform::PlatformKind platform,
                                                    const std::filesystem::path& data_folder);

} // namespace headless
