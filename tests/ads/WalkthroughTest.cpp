// The rewarded walkthrough on Android, the puzzle skip and the web notice about it, on the
// simulated networks with the fixed-step clock.

#include "AdsGame.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"

#include <algorithm>

#include <gtest/gtest.h>

namespace ads::test {
namespace {

using Kind = platform::ScriptedDialogs::Kind;
using platform::PlatformKind;
using Strings = std::vector<std::string>;

constexpr const char* kVideo = "https://video.example/fernwick";
// The two wordings differ only in the capital V of the last word. That one letter is how the offer
// tests tell which network was chosen, so the strings must not be made alike.
constexpr const char* kPrimaryWording = "Are you ready to watch an ad completely to see a video?";
constexpr const char* kVideoWording = "Are you ready to watch an ad completely to see a Video?";

// The Walkthrough button on Android, as the HUD and the menu press it.
void press_walkthrough(AdsGame& g) {
    g.global().ShowRewardedAds();
}

TEST(Walkthrough, WithNoAdvertisementAnywhereTheVideoOpensAtOnce) {
    // With a fill of 0 on both networks no load succeeds, so there is nothing to offer and the
    // player gets the video without a dialog.
    AdsGame g(PlatformKind::Android, ads_where(0, 0));
    g.play_with_ads_settled();
    press_walkthrough(g);
    EXPECT_TRUE(g.dialogs().shown().empty());
    EXPECT_EQ(g.app().opened_urls, Strings{kVideo});
}

// main_ad_admob selects the network that is tried first, and a fill of 1 or 0 makes a network
// always or never have an advertisement. In PrimaryFirstButEmpty the primary is preferred but has
// a fill of 0, so the offer falls to the video network and uses its wording.
struct OfferCase {
    const char* what;
    bool main_ad_admob;
    double primary_fill;
    double video_fill;
    const char* message;
};

class WalkthroughOffer : public ::testing::TestWithParam<OfferCase> {};

TEST_P(WalkthroughOffer, NamesTheNetworkThatHasAnAdvertisementReady) {
    const OfferCase& c = GetParam();
    AdsGame g(PlatformKind::Android, ads_where(c.primary_fill, c.video_fill));
    // The preference is set before the game starts, so it holds for start-up and the first loads
    // as well as for the button press.
    g.emp().main_ad_admob = c.main_ad_admob;
    g.play_with_ads_settled();
    press_walkthrough(g);
    const auto& offer = g.last_dialog();
    EXPECT_EQ(offer.kind, Kind::ThreeButton);
    EXPECT_EQ(offer.title, "Watch Walkthrough");
    EXPECT_EQ(offer.message, c.message);
    EXPECT_EQ(offer.labels(), (Strings{"Watch", "", "No, thanks"}));
    EXPECT_TRUE(g.app().opened_urls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Networks, WalkthroughOffer,
    ::testing::Values(OfferCase{"PrimaryFirst", true, 1, 1, kPrimaryWording},
                      OfferCase{"PrimaryFirstButEmpty", true, 0, 1, kVideoWording},
                      OfferCase{"VideoFirst", false, 1, 1, kVideoWording},
                      OfferCase{"VideoFirstButEmpty", false, 1, 0, kPrimaryWording}),
    [](const auto& info) { return std::string(info.param.what); });

// Follows the full path: offer, Watch, advertisement, reward, close. The reward sets
// walkthrough_enabled but opens nothing itself; the player has to press the button again, and from
// then on each press opens the video without asking.
TEST(Walkthrough, ARewardedAdvertisementWatchedToTheEndUnlocksTheVideoForTheRun) {
    AdsGame g(PlatformKind::Android);
    g.play_with_ads_settled();
    press_walkthrough(g);
    ASSERT_TRUE(g.dialogs().press("Watch"));
    EXPECT_TRUE(g.log().contains("Watch Button pressed"));
    g.run(0.1f);
    EXPECT_EQ(g.panel_format(), "rewarded");
    EXPECT_TRUE(g.log().contains("HandleRewardedAdOpening event received"));
    EXPECT_TRUE(g.app().opened_urls.empty()) << "nothing opens when the reward comes";
    // With the 0.1 s above this makes 5.2 s since Watch was pressed, enough for the advertisement
    // to play out and close.
    g.run(5.1f);
    EXPECT_TRUE(g.ad_state().walkthrough_enabled);
    EXPECT_TRUE(g.log().contains("HandleRewardedAdClosed event received"));
    EXPECT_EQ(g.dialogs().shown().size(), 1u) << "no Sorry after a reward";

    press_walkthrough(g);
    press_walkthrough(g);
    // Two presses give two openings while the dialog count stays at one, so the unlock is not used
    // up by the first.
    EXPECT_EQ(g.app().opened_urls, (Strings{kVideo, kVideo}));
    EXPECT_EQ(g.dialogs().shown().size(), 1u);
}

TEST(Walkthrough, ClosingThePrimaryAdvertisementEarlySaysSorryAndOffersAgain) {
    AdsGame g(PlatformKind::Android, ads_where(1, 1, /*close_early=*/true));
    g.play_with_ads_settled();
    press_walkthrough(g);
    ASSERT_TRUE(g.dialogs().press("Watch"));
    // Taken before the advertisement runs, so that the comparison below detects the load requested
    // after it closes.
    const int requests = g.primary().loads(platform::AdFormat::Rewarded);
    g.run(3);
    EXPECT_EQ(g.panel_format(), "");
    EXPECT_FALSE(g.ad_state().walkthrough_enabled);
    // A replacement has already been requested by now, yet the ready flag is down: asking for an
    // advertisement does not count as having one.
    EXPECT_FALSE(g.ad_state().Walthrough_Ad_Ready);
    EXPECT_GT(g.primary().loads(platform::AdFormat::Rewarded), requests);
    const auto& sorry = g.last_dialog();
    EXPECT_EQ(sorry.kind, Kind::Info);
    EXPECT_EQ(sorry.title, "Sorry");
    EXPECT_EQ(sorry.message, "Watch a ad complete to see walkthrough");
    EXPECT_EQ(sorry.labels(), Strings{"Ok"});
    ASSERT_TRUE(g.dialogs().press("Ok"));
    EXPECT_TRUE(g.log().contains("OK Button pressed"));

    // Leaves time for the new request to be answered before the button is pressed again. Without a
    // reward the same press must lead to an offer, not to the video.
    g.run(1.1f);
    press_walkthrough(g);
    EXPECT_EQ(g.last_dialog().title, "Watch Walkthrough");
    EXPECT_TRUE(g.app().opened_urls.empty());
}

TEST(Walkthrough, DecliningOrPostponingChangesNothingAndTheOfferComesAgain) {
    // The empty label is the middle button of the offer. Each answer gets its own game, so the
    // dialog counts start from zero both times.
    for (const auto& [label, logged] :
         {std::pair{"No, thanks", "No Button pressed"}, std::pair{"", "Empty Button pressed"}}) {
        SCOPED_TRACE(logged);
        AdsGame g(PlatformKind::Android);
        g.play_with_ads_settled();
        press_walkthrough(g);
        ASSERT_TRUE(g.dialogs().press(std::string(label)));
        EXPECT_TRUE(g.log().contains(logged));
        // An advertisement started by mistake would be on screen after this second, so an empty
        // panel shows that none was.
        g.run(1);
        EXPECT_EQ(g.panel_format(), "");
        EXPECT_TRUE(g.app().opened_urls.empty());
        EXPECT_FALSE(g.ad_state().walkthrough_enabled);
        press_walkthrough(g);
        // Two dialogs were shown in total but one is open, as the first was closed by its answer.
        EXPECT_EQ(g.dialogs().shown().size(), 2u);
        EXPECT_EQ(g.dialogs().open_count(), 1u);
    }
}

TEST(Walkthrough, WithoutAPrimaryRewardedAdTheRewardedInterstitialRewards) {
    AdsGame g(PlatformKind::Android);
    g.play_with_ads_settled();
    // Dropping the loaded rewarded advertisement forces the fallback. The show method is then
    // called directly, without the offer dialog, so that the choice between the two formats is
    // tested alone.
    g.emp().rewardedAd.reset();
    g.emp().Show_Admob_Walkthrough_RewardedAds();
    g.run(0.1f);
    EXPECT_EQ(g.panel_format(), "rewarded interstitial");
    g.run(5.1f);
    EXPECT_TRUE(g.log().contains("RV_ita_Ad..come1111"));
    EXPECT_TRUE(g.ad_state().walkthrough_enabled);
    // The pointer was cleared above, so a non-null value can only come from a new request made
    // during this run.
    EXPECT_NE(g.emp().rewardedAd, nullptr) << "a new rewarded advertisement was asked for";
}

TEST(Walkthrough, DoesNothingOutsideAndroid) {
    AdsGame g(PlatformKind::IPhone);
    g.play_with_ads_settled();
    press_walkthrough(g);
    EXPECT_TRUE(g.dialogs().shown().empty());
    EXPECT_TRUE(g.app().opened_urls.empty());
}

TEST(PuzzleSkip, PlaysAnAdvertisementInTheWebBuildOnly) {
    for (const auto platform : {PlatformKind::Android, PlatformKind::WebPlayer}) {
        SCOPED_TRACE(std::string(platform::to_string(platform)));
        AdsGame g(platform);
        g.start();
        g.global().skip_adfun();
        // The second call shows that the skip is not limited to once per run: two calls give two
        // page calls and two log lines on the web, and none on Android.
        g.global().skip_adfun();
        g.run(1);
        const bool web = platform == PlatformKind::WebPlayer;
        const auto& calls = g.app().page_calls;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "gd_ad_fun"), web ? 2 : 0);
        EXPECT_EQ(g.log().count("gd...playing"), web ? 2 : 0);
        if (!web) {
            EXPECT_EQ(g.panel_format(), "");
        }
    }
}

// Time counts from the call: at 1 s the notice has slid from 4.1 to 3.13, at 4.9 s it is still
// there, at 6 s it has moved out to 5 but is still active, and at 10.1 s it is inactive. The waits
// stop just before or after each change, so altering one delay shifts every later check.
TEST(SkipNotice, SlidesInForTheFirstSkipOfTheRunAndIsGoneTenSecondsLater) {
    AdsGame g(PlatformKind::WebPlayer);
    g.start();
    g.play();
    engine::NodeRef notice = g.node("inventory/ad_alert");
    g.global().skip_ad_alert_show();
    EXPECT_TRUE(g.log().contains("ad_alert......................"));
    // No frame has run since the call, so the notice is still at the position where its slide
    // begins.
    EXPECT_FLOAT_EQ(notice.local_position().y, 4.1f);
    g.run(1);
    EXPECT_FLOAT_EQ(notice.local_position().y, 3.13f);
    g.run(3.9f);
    EXPECT_FLOAT_EQ(notice.local_position().y, 3.13f) << "it leaves 5 s after it came";
    g.run(1.1f);
    EXPECT_FLOAT_EQ(notice.local_position().y, 5);
    EXPECT_TRUE(notice.active_self());
    g.run(4.1f);
    EXPECT_FALSE(notice.active_self());

    // A hidden notice is refused for that reason alone, as the next test shows. Switching it back
    // on leaves the earlier showing as the only thing that can stop this second call.
    notice.set_active(true);
    g.global().skip_ad_alert_show();
    EXPECT_EQ(g.log().count("ad_alert......................"), 1);
}

TEST(SkipNotice, NeverOnAndroidNorWhileTheNoticeIsHidden) {
    struct Case {
        const char* what;
        PlatformKind platform;
        bool notice_shown;
    };
    // Each case breaks one condition and keeps the other: Android with the notice active, then the
    // web with it inactive. Either one must be enough to refuse.
    for (const Case c : {Case{"android", PlatformKind::Android, true},
                         Case{"hidden", PlatformKind::WebPlayer, false}}) {
        SCOPED_TRACE(c.what);
        AdsGame g(c.platform);
        g.start();
        g.play();
        g.node("inventory/ad_alert").set_active(c.notice_shown);
        g.global().skip_ad_alert_show();
        // The flag must stay clear after a refused call, as no notice was shown.
        EXPECT_FALSE(g.registry().ad_alert_val);
        EXPECT_FALSE(g.log().contains("ad_alert......................"));
    }
}

} // namespace
} // namespace ads::test
