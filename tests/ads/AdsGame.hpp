#pragma once

// The ads fixture scene, started, with its scripted dialogs and simulated capture at hand.

#include "platform/ScriptedDialogs.hpp"
#include "platform/SimulatedPushNotifications.hpp"
#include "platform/SimulatedScreenCapture.hpp"
#include "support/FixtureGame.hpp"

namespace ads::test {

class AdsGame : public testing_support::FixtureGame {
  public:
    explicit AdsGame(platform::PlatformKind platform = platform::PlatformKind::Desktop)
        : FixtureGame("ads", "ads.json", platform) {}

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
};

} // namespace ads::test
