#pragma once

// The simulated ad networks of the mobile builds, as a backend puts them into a game's
// services, and the way back to them for the window and the tests.

#include "platform/AdSimulation.hpp"
#include "platform/PlatformKind.hpp"
#include "platform/Services.hpp"

namespace platform {

class SimulatedAdScreen;
class SimulatedPrimaryAds;
class SimulatedVideoAds;

// On Android and iOS: both networks, sharing one screen whose panels close themselves after
// their countdown when `panels_close_themselves` (else the player closes them). Elsewhere
// nothing: those builds have no ad networks.
void add_simulated_ad_networks(Services& services, PlatformKind platform,
                               const AdSimulation& simulation, bool panels_close_themselves);

// The simulated networks and their screen in the services; null when they hold none.
[[nodiscard]] SimulatedPrimaryAds* simulated_primary_ads(const Services& services);
[[nodiscard]] SimulatedVideoAds* simulated_video_ads(const Services& services);
[[nodiscard]] SimulatedAdScreen* simulated_ad_screen(const Services& services);

} // namespace platform
