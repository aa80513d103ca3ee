/*
 * Checks the start-up of push notifications and the Android permission question, including what is
 * remembered between runs of the app. A first run is an AdsGame; later runs are NextStart objects
 * that share its data folder, so the stored answer is the link between them. A last test removes
 * the notification service and expects a warning.
 */
#include "AdsGame.hpp"
#include "ads/MyOne.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"

#include <gtest/gtest.h>

namespace ads::test {
namespace {

using Level = platform::PushNotifications::Level;
using Strings = std::vector<std::string>;

constexpr const char* kAppId = "3f2a9c1e-7b4d-4e8a-9c21-5d6e7f809a1b";

TEST(Notifications, StartUpSetsTheLevelsAndInitialisesWithTheAppId) {
    AdsGame g;
    g.start();
    EXPECT_EQ(g.push().log_level, Level::Info);
    EXPECT_EQ(g.push().alert_level, Level::Fatal);
    EXPECT_EQ(g.push().initialized_with, Strings{kAppId});
    EXPECT_TRUE(g.logged(engine::LogLevel::Info,
                         std::string("Initializing with appId <b>") + kAppId + "</b>"));
    EXPECT_TRUE(g.app().permission_requests.empty()) << "only Android asks";
}

// A later start of the app on the same device: a new game on the same data folder, whose
// player answers the permission question with `grant`.
struct NextStart {
    // The harness is built directly instead of through AdsGame, so that the data folder of an
    // earlier run can be passed in. That earlier game must still be alive when its folder is read.
    headless::Harness harness;
    NextStart(const std::filesystem::path& data_folder, bool grant)
        : harness(game::game_classes(), options(data_folder)) {
        if (!harness.load(std::filesystem::path(FW_FIXTURES) / "ads" / "ads.json"))
            throw std::runtime_error("the ads fixture was refused");
        // The answer has to be set before the first frame, because start-up asks the question
        // during that frame.
        harness.app().grant_permissions = grant;
        harness.frame();
    }
    static headless::Harness::Options options(const std::filesystem::path& data_folder) {
        headless::Harness::Options o;
        o.data_folder = data_folder;
        o.platform = platform::PlatformKind::Android;
        return o;
    }
    [[nodiscard]] bool asked() const {
        // The const_cast is there because app() is called on a const harness; the list is only
        // read.
        return !const_cast<headless::Harness&>(harness).app().permission_requests.empty();
    }
};

TEST(NotificationPermission, AGrantIsRememberedAcrossStarts) {
    AdsGame g(platform::PlatformKind::Android);
    g.start();
    EXPECT_EQ(g.app().permission_requests, Strings{MyOne::kPermission});
    // The logged value is the one from before the question was answered, hence false here and true
    // in the second run.
    EXPECT_TRUE(g.logged(engine::LogLevel::Info, "permission_enabled false"));
    NextStart second(g.data_folder(), true);
    EXPECT_FALSE(second.asked());
    EXPECT_TRUE(second.harness.log().contains(engine::LogLevel::Info, "permission_enabled true"));
}

TEST(NotificationPermission, ARefusalIsAskedAgainAtEveryStart) {
    AdsGame g(platform::PlatformKind::Android);
    g.app().grant_permissions = false;
    g.start();
    EXPECT_EQ(g.app().permission_requests, Strings{MyOne::kPermission});
    for (int start = 0; start < 2; ++start) {
        NextStart next(g.data_folder(), false);
        // The AdsGame above was start 1, so the loop reports its passes as starts 2 and 3.
        EXPECT_TRUE(next.asked()) << "start " << start + 2;
    }
    NextStart granted(g.data_folder(), true);
    EXPECT_TRUE(granted.asked());
    // This run would also grant if asked, so an empty request list means the previous grant was
    // read from the data folder.
    NextStart after(g.data_folder(), true);
    EXPECT_FALSE(after.asked());
}

TEST(NotificationService, APlatformWithoutNotificationsIsWarnedAbout) {
    AdsGame g;
    g.game().services().push_notifications.reset();
    g.start();
    EXPECT_TRUE(g.logged(engine::LogLevel::Warning, "this platform has no push notifications"));
}

} // namespace
} // namespace ads::test
