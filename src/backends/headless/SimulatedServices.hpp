#pragma once

// The services of a game without a window: the simulated application services (recording
// every call), scripted dialogs, a simulated screen capture, simulated notifications,
// picture sizes read from the files of the scene's folder, and on the mobile platforms the
// simulated ad networks.

#include "platform/AdSimulation.hpp"
#include "platform/PlatformKind.hpp"
#include "platform/Services.hpp"

#include <filesystem>
#include <string>

namespace engine {
class Game;
}

namespace headless {

// Every service is set; `app` is a platform::SimulatedAppServices on `data_folder`. The ad
// networks (Android and iOS only) behave as `ads` says; their panels close themselves.
[[nodiscard]] platform::Services simulated_services(platform::PlatformKind platform,
                                                    const std::filesystem::path& data_folder,
                                                    const platform::AdSimulation& ads = {});

// Points the game's file picture sizes (when it has them) at the folder of the scene file
// being loaded, where the scene's picture names start.
void read_pictures_beside(engine::Game& game, const std::filesystem::path& scene_file);

// A new, empty folder below the system's temporary folder, named after `prefix`: a run that
// must not touch the player's data, nor another run's, saves there.
[[nodiscard]] std::filesystem::path fresh_data_folder(const std::string& prefix);

} // namespace headless
