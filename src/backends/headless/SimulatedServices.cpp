/*
 * Assembles the services a windowless game runs on and picks the folders it works with. The bundle
 * is handed over by value, so its receiver owns each service. The picture sizes have no folder yet
 * at that point; read_pictures_beside supplies it once a scene file is known.
 */
#include "backends/headless/SimulatedServices.hpp"

#include "engine/Game.hpp"
#include "platform/FilePictureSizes.hpp"
#include "platform/ScriptedDialogs.hpp"
#include "platform/SimulatedAdNetworks.hpp"
#include "platform/SimulatedAppServices.hpp"
#include "platform/SimulatedPushNotifications.hpp"
#include "platform/SimulatedScreenCapture.hpp"

#include <chrono>

namespace headless {

platform::Services simulated_services(platform::PlatformKind platform,
                                      const std::filesystem::path& data_folder,
                                      const platform::AdSimulation& ads) {
    platform::Services services;
    services.app = std::make_unique<platform::SimulatedAppServices>(platform, data_folder);
    services.dialogs = std::make_unique<platform::ScriptedDialogs>();
    services.screen_capture = std::make_unique<platform::SimulatedScreenCapture>();
    services.push_notifications = std::make_unique<platform::SimulatedPushNotifications>();
    platform::add_simulated_ad_networks(services, platform, ads, true);
    services.picture_sizes = std::make_unique<platform::FilePictureSizes>();
    return services;
}

void read_pictures_beside(engine::Game& game, const std::filesystem::path& scene_file) {
    // The cast gives null when the game has no picture sizes or another kind of them, and the call
    // then does nothing.
    if (auto* files =
            dynamic_cast<platform::FilePictureSizes*>(game.services().picture_sizes.get()))
        files->set_folder(scene_file.parent_path());
}

std::filesystem::path fresh_data_folder(const std::string& prefix) {
    const auto base = std::filesystem::temp_directory_path() / prefix;
    std::error_code ec;
    std::filesystem::create_directories(base, ec);
    for (unsigned n = 0;; ++n) {
        const auto folder =
            base /
            ("run-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count()) +
             "-" + std::to_string(n));
        // True only when this call made the folder. If another run already holds the name, the
        // result is false without an error, and the next n is tried: run-<time>-0, then
        // run-<time>-1, with the time read afresh.
        if (std::filesystem::create_directory(folder, ec))
            return folder;
        if (ec)
            return base;
    }
}

} // namespace headless
