#pragma once

// The ads fixture scene, started, with its scripted dialogs, simulated capture and (on the
// mobile platforms) simulated ad networks at hand.

#include "ads/EMP_Script.hpp"
#include "platform/ScriptedDialogs.hpp"
#include "platform/SimulatedAdScreen.hpp"
#include "platform/SimulatedPrimaryAds.hpp"
#include "platform/SimulatedPushNotifications.hpp"
#include "platform/SimulatedScreenCapture.hpp"
#include "platform/SimulatedVideoAds.hpp"
#include "support/FixtureGame.hpp"

namespace ads::test {

class AdsGame : public testing_support::FixtureGame {
  public:
    explicit AdsGame(platform::PlatformKind platform = platform::PlatformKind::Desktop,
                     platform::AdSimulation ads = {})
        : FixtureGame("ads", "ads.json", platform, ads) {}

    [[nodiscard]] platform::ScriptedDialogs& dialogs() {
        return dynamic_cast<platform::ScriptedDialogs&>(*game().services().dialogs);
    }
    [[nodiscard]] platform::SimulatedScreenCapture& capture() {
        return dynamic_cast<platform::SimulatedScreenCapture&>(*game().services().screen_capture);
    }
    [[nodiscard]] platform::SimulatedPushNotifications& push() {
        return dynamic_cast<platform::SimulatedPushNotifications&>(
            *game().services().push_notifications);
    }
    [[nodiscard]] const platform::ScriptedDialogs::Shown& last_dialog() {
        if (dialogs().shown().empty())
            throw std::runtime_error("no dialog was shown");
        return dialogs().shown().back();
    }

    [[nodiscard]] EMP_Script& emp() { return component<EMP_Script>("EMP"); }
    [[nodiscard]] EMP_ScriptShared& ad_state() { return EMP_Script::state(game()); }
    [[nodiscard]] platform::SimulatedPrimaryAds& primary() { return *harness().primary_ads(); }
    [[nodiscard]] platform::SimulatedVideoAds& video() { return *harness().video_ads(); }
    [[nodiscard]] platform::SimulatedAdScreen& screen() { return *harness().ad_screen(); }

    // Start-up with both networks initialised: the primary network's report from its own
    // thread has arrived and been handed over at the next frame.
    AdsGame& start_networks() {
        start();
        primary().wait_for_reports();
        harness().frame();
        return *this;
    }
    // Play from the title, then wait until every first load has answered and the app-open
    // advertisement shown at start-up has closed itself.
    AdsGame& play_with_ads_settled() {
        start_networks();
        play();
        harness().run(7);
        return *this;
    }
    void run(float seconds) { harness().run(seconds); }
    [[nodiscard]] std::string panel_format() {
        return screen().panel() ? screen().panel()->format : std::string();
    }
};

// Every load fills; rewarded advertisements are watched to the end, or closed half-way.
inline platform::AdSimulation ads_where(double primary_fill, double secondary_fill,
                                        bool close_early = false) {
    platform::AdSimulation s;
    s.primary.fill = primary_fill;
    s.secondary.fill = secondary_fill;
    const auto watch = close_early ? platform::AdNetworkBehaviour::Watch::CloseEarly
                                   : platform::AdNetworkBehaviour::Watch::Complete;
    s.primary.watch = watch;
    s.secondary.watch = watch;
    return s;
}

} // namespace ads::test
