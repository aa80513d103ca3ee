/*
 * Checks which banner nodes are visible after start-up on several platforms, and that closing the
 * title banner leaves the inventory one alone. Changes to the scene are made before start(), so
 * the start-up code runs against them.
 */
#include "AdsGame.hpp"
#include "ads/Banner_Script.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"

#include <string>

#include <gtest/gtest.h>

namespace ads::test {
namespace {

struct BannerCase {
    platform::PlatformKind platform;
    bool shown;
};

class AndroidBanner : public ::testing::TestWithParam<BannerCase> {};

TEST_P(AndroidBanner, ShownEverywhereButOnAndroid) {
    AdsGame g(GetParam().platform);
    // The node begins in the opposite of the expected state, so start-up itself has to switch it:
    // active on Android, where it must end hidden, and inactive elsewhere, where it must end
    // shown.
    g.node("inventory/Android_banner").set_active(!GetParam().shown);
    g.start();
    EXPECT_EQ(g.shown("Title/banner"), GetParam().shown);
    EXPECT_EQ(g.shown("inventory/Android_banner"), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Platforms, AndroidBanner,
                         ::testing::Values(BannerCase{platform::PlatformKind::Android, false},
                                           BannerCase{platform::PlatformKind::WebPlayer, true},
                                           BannerCase{platform::PlatformKind::IPhone, true},
                                           BannerCase{platform::PlatformKind::Desktop, true}),
                         [](const auto& info) {
                             return std::string(platform::to_string(info.param.platform));
                         });

TEST(AndroidBannerClose, TheCloseButtonHidesTheBanner) {
    AdsGame g(platform::PlatformKind::WebPlayer);
    g.start();
    g.call("Title/banner", "Banner_Script", "close_title_banner");
    EXPECT_FALSE(g.shown("Title/banner"));
    EXPECT_TRUE(g.shown("inventory/Android_banner"));
}

TEST(AndroidBannerMissing, ASceneWithoutTheInventoryBannerStillHidesItsOwnNode) {
    AdsGame g(platform::PlatformKind::Android);
    // A lookup under the old name now finds nothing, while the node stays in the scene to show
    // that it was left active.
    g.node("inventory/Android_banner").set_name("renamed");
    g.start();
    EXPECT_FALSE(g.shown("Title/banner"));
    EXPECT_TRUE(g.shown("inventory/renamed"));
}

} // namespace
} // namespace ads::test
