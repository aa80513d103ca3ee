/*
 * Installs the simulated ad networks on the mobile platforms and finds them again behind the
 * services' abstract interfaces.
 */
#include "platform/SimulatedAdNetworks.hpp"

#include "platform/SimulatedAdScreen.hpp"
#include "platform/SimulatedPrimaryAds.hpp"
#include "platform/SimulatedVideoAds.hpp"

namespace platform {

void add_simulated_ad_networks(Services& services, PlatformKind platform,
                               const AdSimulation& simulation, bool panels_close_themselves) {
    if (platform != PlatformKind::Android && platform != PlatformKind::IPhone)
        return;
    // Shared by both networks, so a panel put up by one keeps the other from opening its own.
    const auto screen = std::make_shared<SimulatedAdScreen>(panels_close_themselves);
    services.primary_ads = std::make_unique<SimulatedPrimaryAds>(simulation.primary, screen);
    services.video_ads = std::make_unique<SimulatedVideoAds>(simulation.secondary, screen);
}

SimulatedPrimaryAds* simulated_primary_ads(const Services& services) {
    // Null both when there is no network and when it is another implementation.
    return dynamic_cast<SimulatedPrimaryAds*>(services.primary_ads.get());
}

SimulatedVideoAds* simulated_video_ads(const Services& services) {
    return dynamic_cast<SimulatedVideoAds*>(services.video_ads.get());
}

SimulatedAdScreen* simulated_ad_screen(const Services& services) {
    // The screen is reached through the primary network; the services have no field for it.
    SimulatedPrimaryAds* primary = simulated_primary_ads(services);
    return primary ? &primary->screen() : nullptr;
}

} // namespace platform
