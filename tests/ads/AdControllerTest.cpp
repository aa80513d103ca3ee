// The ad controller on the simulated networks, with the fixed-step clock: start-up, the
// app-open advertisement, the paced interstitial and its fallbacks, the bounded retries, the
// title's interstitial, the video network's rewarded placement and the banner.

#include "AdsGame.hpp"
#include "ads/RetryDelay.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace ads::test {
namespace {

using platform::AdFormat;
using platform::AppState;
using platform::PlatformKind;

// The video network's panel is named after its placement and the primary network's after the
// format, so panel_format() also tells which network is showing something.
constexpr const char* kInterstitial = EMP_Script::kInterstitialPlacement;
constexpr const char* kRewarded = EMP_Script::kRewardedPlacement;

// Index of the first log line containing `text` at or after `from`; -1 when none.
int line_of(engine::Log& log, std::string_view text, int from = 0) {
    const auto& lines = log.lines();
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[static_cast<std::size_t>(i)].text.find(text) != std::string::npos)
            return i;
    return -1;
}

TEST(AdController, StartUpInitialisesBothNetworksAndLoadsEveryFormatOnce) {
    AdsGame g(PlatformKind::Android);
    g.start_networks();
    g.run(1.1f);
    int at = -1;
    for (const char* line : {"Start Initialized", "Initialization complete.", "Ad_load Started.",
                             "load....itaaaa", "Request..RV", "HandleAdLoaded event received"}) {
        // Each search starts after the line found before, so the order is tested too. A miss
        // leaves -1 and the next search starts again at 0, so one missing line does not hide the
        // others.
        at = line_of(g.log(), line, at + 1);
        EXPECT_GE(at, 0) << line << " missing or out of order:" << g.log_text();
    }
    for (const AdFormat format : {AdFormat::Interstitial, AdFormat::AppOpen, AdFormat::Rewarded,
                                  AdFormat::RewardedInterstitial})
        EXPECT_EQ(g.primary().loads(format), 1) << platform::to_string(format);
    EXPECT_EQ(g.primary().loads(AdFormat::Banner), 0) << "the banner waits for the first room";
    EXPECT_EQ(g.video().game_id(), "1234567");
    EXPECT_EQ(g.video().loads(kInterstitial), 1);
    EXPECT_EQ(g.video().loads(kRewarded), 1);
    EXPECT_TRUE(g.ad_state().Walthrough_Ad_Ready);
    EXPECT_EQ(g.primary().configuration().test_devices,
              (std::vector<std::string>{"EMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
    EXPECT_EQ(g.ad_state().interestial_id, g.emp().android_ita_ad);
    EXPECT_FALSE(g.logged_errors()) << g.log_text();
}

TEST(AdController, PlatformsWithoutAdNetworksLeaveThemAlone) {
    for (const auto platform : {PlatformKind::Desktop, PlatformKind::WebPlayer}) {
        AdsGame g(platform);
        g.start();
        // Both calls must pass without creating a network or logging an error. The 4 s outlast the
        // 3 s loader wait of ita_mid_call, so a show it had scheduled would come to light.
        g.emp().ita_mid_call();
        g.emp().ShowBannerAds();
        g.run(4);
        EXPECT_EQ(g.harness().primary_ads(), nullptr);
        EXPECT_TRUE(g.logged(engine::LogLevel::Info, "this platform has no ad networks"));
        EXPECT_FALSE(g.logged_errors()) << g.log_text();
    }
}

// The primary network reports from a thread of its own; nothing of the game is touched
// there, and the work runs on the game's thread at the next frame. Run under
// ThreadSanitizer too (./run tsan).
TEST(AdControllerThreads, ReportsFromTheNetworksThreadRunAtTheNextFrame) {
    AdsGame g(PlatformKind::Android);
    g.start();
    // Waiting until the network's thread has delivered gives the next check its meaning: the
    // report has arrived, yet nothing of it may show before a frame runs.
    g.primary().wait_for_reports();
    EXPECT_FALSE(g.log().contains("Initialization complete.")) << "not on the network's thread";
    g.harness().frame();
    EXPECT_TRUE(g.log().contains("Initialization complete."));

    std::thread elsewhere([&g] {
        g.primary().report_app_state(AppState::Background);
        g.primary().report_app_state(AppState::Foreground);
    });
    // Joining makes sure both reports were handed over, and waiting that they were delivered; only
    // then does a silent log prove that they are held for the next frame.
    elsewhere.join();
    g.primary().wait_for_reports();
    EXPECT_FALSE(g.log().contains("App State is"));
    g.harness().frame();
    const int background = line_of(g.log(), "App State is Background");
    EXPECT_GE(background, 0);
    // The reports keep their order. A missing Foreground line gives -1 and fails here as well.
    EXPECT_GT(line_of(g.log(), "App State is Foreground"), background);
}

TEST(AdControllerThreads, AReportThatArrivesAfterTheControllerIsGoneDoesNothing) {
    AdsGame g(PlatformKind::Android);
    g.start_networks();
    g.game().destroy(g.node("EMP"));
    g.harness().frame();
    g.primary().report_app_state(AppState::Foreground);
    g.primary().wait_for_reports();
    // Two frames give a report still queued for the destroyed controller the chance to run and
    // show itself in the log.
    g.harness().frames(2);
    EXPECT_FALSE(g.log().contains("App State is"));
}

TEST(AdControllerAppOpen, ShownOnceRightAfterLoadingAndNeverAgainInTheRun) {
    AdsGame g(PlatformKind::Android);
    g.start_networks();
    g.run(1.1f);
    EXPECT_EQ(g.panel_format(), "app open");
    EXPECT_TRUE(g.emp().isShowingAppOpenAd);
    EXPECT_TRUE(g.log().contains("App Open ad opened."));
    // The expiry is in wall-clock time, which the fixed-step clock does not drive. A moment passes
    // between the stamp and this reading, so the remainder lies just under 4 h; the minute is
    // slack for a slow machine.
    const auto expires = g.emp().appOpenExpireTime - std::chrono::system_clock::now();
    EXPECT_GT(expires, std::chrono::hours(4) - std::chrono::minutes(1));
    EXPECT_LE(expires, std::chrono::hours(4));
    g.run(5.1f);
    EXPECT_EQ(g.panel_format(), "");
    EXPECT_TRUE(g.log().contains("App Open ad dismissed."));
    EXPECT_EQ(g.emp().appOpenAd, nullptr);

    g.primary().report_app_state(AppState::Background);
    g.primary().report_app_state(AppState::Foreground);
    g.primary().wait_for_reports();
    // Longer than the 1 s a load takes, so an advertisement asked for on the return would have
    // been loaded and shown by now.
    g.run(2);
    EXPECT_TRUE(g.log().contains("App State is Foreground"));
    EXPECT_EQ(g.panel_format(), "");
    EXPECT_EQ(g.primary().loads(AdFormat::AppOpen), 1);
    EXPECT_EQ(g.log().count("App Open ad opened."), 1);
}

// A kept advertisement that was not shown (here: its lifetime set to nothing, so the show
// at loading is refused) is shown on the return to the foreground only while it is fresh.
TEST(AdControllerAppOpen, TheReturnToTheForegroundShowsAKeptOneOnlyBeforeItExpires) {
    for (const bool fresh : {false, true}) {
        SCOPED_TRACE(fresh ? "fresh" : "expired");
        AdsGame g(PlatformKind::Android);
        g.emp().APPOPEN_TIMEOUT = std::chrono::seconds(0);
        g.start_networks();
        g.run(1.1f);
        // Without a kept advertisement the expired case would pass for the wrong reason, having
        // nothing to show.
        ASSERT_NE(g.emp().appOpenAd, nullptr);
        EXPECT_EQ(g.panel_format(), "");
        if (fresh)
            g.emp().appOpenExpireTime = std::chrono::system_clock::now() + std::chrono::hours(3);
        g.primary().report_app_state(AppState::Foreground);
        g.primary().wait_for_reports();
        g.run(0.1f);
        EXPECT_EQ(g.panel_format(), fresh ? "app open" : "");
    }
}

// Seconds after the first call: loader until 3, advertisement seen at 3.1, closed by 9.1, second
// call at 109.1 refused without a loader, third call at 244.1. That is past 240 whether the count
// starts at the call or at the show about 3 s later.
TEST(AdControllerPacing, OneInterstitialPer240Seconds) {
    AdsGame g(PlatformKind::Android);
    g.play_with_ads_settled();
    g.emp().ita_mid_call();
    EXPECT_TRUE(g.shown("Ad_Loader"));
    g.run(2.9f);
    EXPECT_EQ(g.panel_format(), "") << "the loader is shown for 3 s first";
    g.run(0.2f);
    EXPECT_FALSE(g.shown("Ad_Loader"));
    EXPECT_EQ(g.panel_format(), "interstitial");
    EXPECT_EQ(g.log().count("HandleAdOpening event received"), 1);
    g.run(6);
    EXPECT_EQ(g.panel_format(), "");
    EXPECT_EQ(g.primary().loads(AdFormat::Interstitial), 2) << "a new one after the close";

    g.run(100);
    g.emp().ita_mid_call(); // a second puzzle within the 240 s
    EXPECT_FALSE(g.shown("Ad_Loader"));
    g.run(10);
    EXPECT_EQ(g.log().count("HandleAdOpening event received"), 1);

    g.run(125); // past 240 s since the first
    g.emp().ita_mid_call();
    g.run(3.1f);
    EXPECT_EQ(g.panel_format(), "interstitial");
    EXPECT_EQ(g.log().count("HandleAdOpening event received"), 2);
}

// The first number given to ads_where is the primary network's fill, the second the video
// network's: here the primary never fills and the video network does.
TEST(AdControllerFallback, WithoutAPrimaryInterstitialTheVideoNetworkShowsOne) {
    AdsGame g(PlatformKind::Android, ads_where(0, 1));
    g.play_with_ads_settled();
    g.emp().cancel_invoke("RequestInterstitial"); // the retry of the failed first load
    // Counted after the retry is cancelled, so the one load added below can only come from the
    // show attempt.
    const int loads = g.primary().loads(AdFormat::Interstitial);
    g.emp().ita_mid_call();
    g.run(3.1f);
    EXPECT_TRUE(g.log().contains("request...ita...0000"));
    EXPECT_EQ(g.primary().loads(AdFormat::Interstitial), loads + 1);
    EXPECT_EQ(g.panel_format(), kInterstitial);
    EXPECT_EQ(g.game().time_scale(), 0) << "the game stands still under the video";
    // The video runs to its end although the game's time is stopped, so its length cannot depend
    // on scaled game time. Its close sets the scale back to 1.
    g.run(5.1f);
    EXPECT_EQ(g.panel_format(), "");
    EXPECT_EQ(g.game().time_scale(), 1);
    EXPECT_EQ(g.video().loads(kInterstitial), 2) << "loaded again after its show";
}

TEST(AdControllerFallback, VideoNetworkFirstFallsBackToTheLoadedPrimaryInterstitial) {
    platform::AdSimulation sim = ads_where(1, 1);
    // The placement loads but showing it fails, so the fallback is driven by the show error and
    // not by a missing load.
    sim.secondary.show_fails = true;
    AdsGame g(PlatformKind::Android, sim);
    g.emp().main_ad_admob = false;
    g.play_with_ads_settled();
    g.emp().ita_mid_call();
    g.run(3.2f);
    EXPECT_TRUE(g.log().contains(engine::LogLevel::Error,
                                 "Error showing Ad Unit " + std::string(kInterstitial)));
    EXPECT_EQ(g.panel_format(), "interstitial");
    EXPECT_EQ(g.game().time_scale(), 1);
}

// With no fill anywhere a show attempt asks each network once and stops there.
TEST(AdControllerFallback, OneShowAttemptFallsBackOnlyOnce) {
    // Both orders must end alike: one further load asked of the primary network and one further
    // failed show on the video network. If each fallback called the other again, the counts would
    // grow by more than one.
    for (const bool primary_first : {true, false}) {
        SCOPED_TRACE(primary_first ? "primary first" : "video network first");
        AdsGame g(PlatformKind::Android, ads_where(0, 0));
        g.emp().main_ad_admob = primary_first;
        g.play_with_ads_settled();
        g.emp().cancel_invoke("RequestInterstitial");
        const int primary_loads = g.primary().loads(AdFormat::Interstitial);
        const int show_failures =
            g.log().count("Error showing Ad Unit " + std::string(kInterstitial));
        g.emp().ShowInterestialAds();
        g.run(1);
        EXPECT_EQ(g.primary().loads(AdFormat::Interstitial), primary_loads + 1);
        EXPECT_EQ(g.log().count("Error showing Ad Unit " + std::string(kInterstitial)),
                  show_failures + 1);
        EXPECT_EQ(g.panel_format(), "");
    }
}

TEST(AdControllerRetry, AFailedInterstitialIsAskedAgainAfterAGrowingDelay) {
    AdsGame g(PlatformKind::Android, ads_where(0, 0));
    g.start_networks();
    // A load takes 1 s; each failure waits 1, 2, 4, ... s: loads at 0, 2, 5, 10, 19, 36, 69,
    // 134, 263, 520, then every 301 s.
    std::vector<int> seen;
    // Each time lies between two loads, from the second on 1 s past one: 3 follows the load at 2,
    // 6 the one at 5. Running by the difference to the game's clock keeps step rounding from
    // adding up.
    for (const float t : {1.5f, 3.f, 6.f, 11.f, 20.f, 37.f, 70.f, 135.f, 264.f, 521.f}) {
        g.run(t - g.game().time());
        seen.push_back(g.primary().loads(AdFormat::Interstitial));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // On to 1171 s: the tenth load fails at 521 and waits 300 s, so loads follow at 821 and 1122.
    // The next is due at 1423, which leaves 12.
    g.run(650);
    EXPECT_EQ(g.primary().loads(AdFormat::Interstitial), 12) << "at most one per 5 minutes";
}

TEST(AdControllerRetry, ASuccessfulLoadStartsTheDelayOver) {
    // Every second load fills: fails, fills, fails, ...
    AdsGame g(PlatformKind::Android, ads_where(0.5, 1));
    g.play_with_ads_settled(); // interstitials: failed at 1 s, filled at 3 s
    ASSERT_TRUE(g.emp().interstitial->is_loaded());
    g.emp().Destroy_Interstitial_Ad(); // asks again: this one fails
    g.run(1.1f);
    // The load that filled reset the delay, so this failure waits 1 s like the first. Without the
    // reset it would announce 2 s and the count would stay at 1.
    EXPECT_EQ(g.log().count("asking again in 1 s"), 2);
}

TEST(AdControllerRetry, DelayDoublesUpToItsLongestAndResets) {
    RetryDelay delay(1, 300);
    std::vector<float> waits;
    // Eleven waits reach the limit twice: 256 would double to 512 and is held at 300.
    for (int i = 0; i < 11; ++i)
        waits.push_back(delay.next());
    EXPECT_EQ(waits, (std::vector<float>{1, 2, 4, 8, 16, 32, 64, 128, 256, 300, 300}));
    delay.reset();
    EXPECT_EQ(delay.next(), 1);
}

TEST(AdControllerRetry, TheRewardedPlacementIsLoadedAgainAfterAGrowingDelay) {
    AdsGame g(PlatformKind::Android, ads_where(1, 0));
    g.start_networks();
    // The counts are read at 1.1, 6.1, 15.1 and 17.1 s. The second load falls between the first
    // two readings and the third between the last two, so at least 9 s lie between those loads.
    g.run(1.1f);
    EXPECT_EQ(g.video().loads(kRewarded), 1);
    g.run(5);
    EXPECT_EQ(g.video().loads(kRewarded), 2);
    g.run(9);
    EXPECT_EQ(g.video().loads(kRewarded), 2) << "the second wait is 10 s";
    g.run(2);
    EXPECT_EQ(g.video().loads(kRewarded), 3);
}

TEST(AdControllerTitle, TheTitlesInterstitialFallsBackToThePromotion) {
    // Two ways for the video network to let the title down: never initialised, or initialised with
    // a show that fails. Either must end at the promotion.
    struct Case {
        const char* what;
        bool video_initialised;
        bool video_show_fails;
    };
    for (const Case c : {Case{"video network not initialised", false, false},
                         Case{"its show fails", true, true}}) {
        SCOPED_TRACE(c.what);
        platform::AdSimulation sim;
        sim.secondary.show_fails = c.video_show_fails;
        AdsGame g(PlatformKind::Android, sim);
        if (!c.video_initialised)
            g.emp()._androidGameId = "";
        g.start_networks();
        g.run(1.1f);
        // Hidden first, so that finding it shown below proves that this call opened it.
        g.node("My_Ads/My_Ita").set_active(false);
        g.emp().ShowFirstInterestialAds();
        g.run(0.1f);
        EXPECT_TRUE(g.shown("My_Ads/My_Ita"));
    }
}

TEST(AdControllerTitle, NothingOnceTheTitlesProgressBarIsGone) {
    AdsGame g(PlatformKind::Android);
    g.start_networks();
    // The app-open advertisement is up at 1.1 s and gone by 6.2 s, so at 7 s it cannot be what the
    // panel check below finds.
    g.run(7);
    g.node("Title/ProgressBar").set_active(false);
    g.node("My_Ads/My_Ita").set_active(false);
    g.emp().ShowFirstInterestialAds();
    g.run(0.1f);
    EXPECT_EQ(g.panel_format(), "");
    EXPECT_FALSE(g.shown("My_Ads/My_Ita"));
}

TEST(AdControllerVideo, AFailedInitialisationIsTriedAgainEveryTenSeconds) {
    AdsGame g(PlatformKind::Android);
    g.emp()._androidGameId = "";
    g.start_networks();
    g.run(0.1f);
    EXPECT_TRUE(g.log().contains(engine::LogLevel::Error, "INVALID_ARGUMENT"));
    EXPECT_EQ(g.log().count("Start Initialized"), 1);
    g.run(10);
    // Exactly one more attempt fits into these 10 s; retries that came faster would push the count
    // past 2.
    EXPECT_EQ(g.log().count("Start Initialized"), 2);
}

TEST(AdControllerVideo, TheRewardedPlacementRewardsOnlyWhenWatchedToTheEnd) {
    for (const bool close_early : {false, true}) {
        SCOPED_TRACE(close_early ? "closed early" : "watched");
        AdsGame g(PlatformKind::Android, ads_where(1, 1, close_early));
        g.play_with_ads_settled();
        g.emp().Show_Walkthrough_RewardedAds();
        g.run(0.1f);
        EXPECT_EQ(g.panel_format(), kRewarded);
        EXPECT_EQ(g.game().time_scale(), 0);
        g.run(5.1f);
        EXPECT_EQ(g.panel_format(), "");
        EXPECT_EQ(g.game().time_scale(), 1);
        EXPECT_EQ(g.ad_state().walkthrough_enabled, !close_early);
        EXPECT_EQ(g.log().contains("rewared Player"), !close_early);
        // What is loaded again depends on how the video ended. Closed early, the rewarded
        // placement has its second load and the interstitial stays at 1; watched to the end, it is
        // the other way round.
        EXPECT_EQ(g.video().loads(kRewarded), close_early ? 2 : 1);
        EXPECT_EQ(g.video().loads(kInterstitial), close_early ? 1 : 2);
    }
}

TEST(AdControllerBanner, OneBannerAtTheTopLeftUntilHidden) {
    AdsGame g(PlatformKind::Android);
    g.start_networks();
    g.emp().ShowBannerAds();
    g.emp().ShowBannerAds();
    g.run(1.1f);
    ASSERT_TRUE(g.screen().banner());
    EXPECT_EQ(g.screen().banner()->x, 0);
    EXPECT_EQ(g.screen().banner()->y, 0);
    // Both calls ask for a load and log a banner, though the screen reports a single one.
    EXPECT_EQ(g.primary().loads(AdFormat::Banner), 2);
    EXPECT_EQ(g.log().count("showing...banner"), 2);
    g.emp().Hide_Banner_Ad();
    EXPECT_FALSE(g.screen().banner());
}

TEST(AdControllerInspector, ReportsThatItOpened) {
    AdsGame g(PlatformKind::Android);
    g.start_networks();
    g.emp().OpenAdInspector();
    g.run(0.1f);
    // A missing line counts as -1, so the comparison also fails when the opening is never
    // reported.
    EXPECT_LT(line_of(g.log(), "Open ad Inspector."),
              line_of(g.log(), "Ad Inspector opened successfully."));
}

} // namespace
} // namespace ads::test
