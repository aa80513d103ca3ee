/*
 * Builds a fresh set of simulated services on each call, so two games never share these objects;
 * only the app services receive the platform kind and the data folder, and the screen capture
 * keeps its default size.
 */
#include "SimulatedServices.hpp"

#include "ScriptedDialogs.hpp"
#include "SimulatedAppServices.hpp"
#include "SimulatedPushNotifications.hpp"
#include "SimulatedScreenCapture.hpp"

namespace platform {

Services simulated_services(PlatformKind kind, std::filesystem::path data_folder) {
    Services services;
    services.app = std::make_unique<SimulatedAppServices>(kind, std::move(data_folder));
    services.dialogs = std::make_unique<ScriptedDialogs>();
    services.screen_capture = std::make_unique<SimulatedScreenCapture>();
    services.push_notifications = std::make_unique<SimulatedPushNotifications>();
    return services;
}

} // namespace platform
