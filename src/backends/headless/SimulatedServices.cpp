#include "backends/headless/SimulatedServices.hpp"

#include "platform/ScriptedDialogs.hpp"
#include "platform/SimulatedAppServices.hpp"
#include "platform/SimulatedPushNotifications.hpp"
#include "platform/SimulatedScreenCapture.hpp"

namespace headless {

platform::Services simulated_services(platform::PlatformKind platform,
                                      const std::filesystem::path& data_folder) {
    platform::Services services;
    services.app = std::make_unique<platform::SimulatedAppServices>(platform, data_folder);
    services.dialogs = std::make_unique<platform::ScriptedDialogs>();
    services.screen_capture = std::make_unique<platform::SimulatedScreenCapture>();
    services.push_notifications = std::make_unique<platform::SimulatedPushNotifications>();
    return services;
}

} // namespace headless
