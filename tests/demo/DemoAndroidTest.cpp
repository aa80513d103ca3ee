// The demo game played as Android, through the same calls as the command line
// (`fernwick --headless --platform android ...`): start-up of the ad networks, and the whole
// walkthrough on the default simulation (by taps and by keys) and with no advertisement to be
// had anywhere.

#include "app/GameRun.hpp"
#include "app/RunningGame.hpp"
#include "backends/headless/FixedFrames.hpp"
#include "backends/headless/Harness.hpp"
#include "backends/headless/SimulatedServices.hpp"
#include "engine/NodeRef.hpp"
#include "game/GameClasses.hpp"
#include "platform/SimulatedAdNetworks.hpp"
#include "platform/SimulatedPrimaryAds.hpp"
#include "platform/SimulatedVideoAds.hpp"
#include "support/CaseName.hpp"
#include "support/LogErrors.hpp"
#include "support/TestFolder.hpp"

#include <fstream>
#include <memory>

#include <gtest/gtest.h>

namespace {

using testing_support::errors_of;

const std::filesystem::path kGameFolder = app::game_folder();

// A headless run as `fernwick --headless --platform android` makes and plays it.
struct AndroidRun {
    // Owns the whole run, so the references that log(), primary() and video() hand out last only
    // as long as this object. play_android fills it before its first return, so the log can be
    // read even after a failed start.
    std::unique_ptr<app::RunningGame> game;
    // Stays -1 when start_run refuses the run; otherwise it takes the result of finish_run. Tests
    // assert 0 before they look at anything else.
    int status = -1;

    [[nodiscard]] engine::Log& log() { return game->log(); }
    // False for a path that finds no node as well as for a hidden node, so expecting false does
    // not prove that the node exists.
    [[nodiscard]] bool shown(std::string_view path) {
        engine::NodeRef node = game->game().find(path);
        return node && node->active_in_hierarchy();
    }
    [[nodiscard]] platform::SimulatedPrimaryAds& primary() {
        return *platform::simulated_primary_ads(game->game().services());
    }
    [[nodiscard]] platform::SimulatedVideoAds& video() {
        return *platform::simulated_video_ads(game->game().services());
    }
};

// Takes the options by value and overwrites three of them, so a test sets only what varies:
// frames, replay or ad_sim.
AndroidRun play_android(app::RunOptions options) {
    options.headless = true;
    options.platform = platform::PlatformKind::Android;
    options.data_folder = testing_support::fresh_test_folder("fw_demo_android");
    // Must follow the three assignments above, since the platform, data folder and ad settings
    // derived here go into the simulated services.
    const app::RunSettings settings = app::run_settings(options);
    AndroidRun run;
    run.game = std::make_unique<app::RunningGame>(
        game::game_classes(),
        headless::simulated_services(settings.platform, settings.data_folder, settings.ads),
        app::RunningGame::Options{settings.seed, nullptr});
    if (!app::start_run(*run.game, settings, options, 600, engine::LogLevel::Info))
        return run;
    run.log().set_sink(nullptr);
    headless::run_fixed_frames(*run.game, app::FixedStepClock::kStep);
    run.status = app::finish_run(*run.game, options);
    return run;
}

TEST(DemoAndroid, StartUpInitialisesTheNetworksAndLoadsAnInterstitialInOrder) {
    app::RunOptions options;
    options.frames = 300;
    AndroidRun run = play_android(options);
    ASSERT_EQ(run.status, 0);
    const auto& lines = run.log().lines();
    std::size_t at = 0;
    for (const char* expected : {"Start Initialized", "Initialization complete.",
                                 "Ad_load Started.", "HandleAdLoaded event received"}) {
        while (at < lines.size() && lines[at].text != expected)
            ++at;
        EXPECT_LT(at, lines.size()) << expected << " missing or out of order";
    }
    EXPECT_EQ(errors_of(run.log()), "");
}

// Played by taps or by keyboard alone, the game meets the interstitials its puzzles call for
// and ends on the Android completion.
class DemoAndroidReplay : public ::testing::TestWithParam<const char*> {};

TEST_P(DemoAndroidReplay, PassesAndShowsAnInterstitial) {
    app::RunOptions options;
    options.replay = kGameFolder / GetParam();
    AndroidRun run = play_android(options);
    ASSERT_EQ(run.status, 0) << errors_of(run.log());
    EXPECT_TRUE(run.shown("AndroidComplete"));
    EXPECT_FALSE(run.shown("GameComplete"));
    EXPECT_GE(run.log().count("HandleAdOpening event received"), 1);
    EXPECT_EQ(errors_of(run.log()), "");
}

// Test names may not contain a dot, so case_name has to turn each file name into a usable suffix.
INSTANTIATE_TEST_SUITE_P(Replays, DemoAndroidReplay,
                         ::testing::Values("walkthrough.replay", "keyboard.replay"),
                         [](const auto& info) { return testing_support::case_name(info.param); });

TEST(DemoAndroid, WithNoFillAnywhereTheWalkthroughPassesWithoutAStormOfRequests) {
    const auto folder = testing_support::fresh_test_folder("fw_demo_android_sim");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before play_android reads it.
    std::ofstream(folder / "no_fill.json")
        << R"({"primary": {"fill": 0}, "secondary": {"fill": 0}})";
    app::RunOptions options;
    options.replay = kGameFolder / "walkthrough.replay";
    options.ad_sim = folder / "no_fill.json";
    AndroidRun run = play_android(options);
    ASSERT_EQ(run.status, 0) << errors_of(run.log());
    EXPECT_TRUE(run.shown("AndroidComplete"));
    engine::Log& log = run.log();
    EXPECT_TRUE(log.contains("req...ita...1111") || log.contains("request...ita...0000"))
        << "a puzzle asked for an interstitial";
    // Together with the next check this allows 2 to 49 requests: at least one retry, but not one
    // after another without end.
    EXPECT_GT(log.count("load....itaaaa"), 1) << "failed loads are asked again";
    EXPECT_LT(log.count("load....itaaaa"), 50);
    // Counted by the simulated networks themselves and added up, so 30 loads on each would fail
    // although neither reaches 50 alone.
    const int loads = run.primary().all_loads() + run.video().all_loads();
    EXPECT_LT(loads, 50);
    EXPECT_FALSE(log.contains("HandleAdOpening event received"));
}

// The video network's interstitial stands the game still; the replay waits it out as a player
// would, and its seconds do not count towards the replay's waits.
TEST(DemoAndroid, WithOnlyTheVideoNetworkFillingTheWalkthroughWaitsOutItsAdvertisements) {
    const auto folder = testing_support::fresh_test_folder("fw_demo_android_video");
    // The secondary network is left out and so keeps its default fill.
    std::ofstream(folder / "video_only.json") << R"({"primary": {"fill": 0}})";
    app::RunOptions options;
    options.replay = kGameFolder / "walkthrough.replay";
    options.ad_sim = folder / "video_only.json";
    AndroidRun run = play_android(options);
    ASSERT_EQ(run.status, 0) << errors_of(run.log());
    EXPECT_TRUE(run.shown("AndroidComplete"));
    EXPECT_GE(run.video().loads("Interstitial_Android"), 2)
        << "loaded again after an interstitial was shown";
    // An advertisement that ended without setting the game going again would show here.
    EXPECT_EQ(run.game->game().time_scale(), 1);
}

TEST(DemoAndroid, AMalformedAdSettingsFileIsReportedAndTheGameStartsWithTheDefaults) {
    const auto folder = testing_support::fresh_test_folder("fw_demo_android_bad_sim");
    const auto file = folder / "ads.json";
    // The first fill is text where a number is needed; the second is valid by itself, which lets
    // the last check show that one bad value discards the whole file.
    std::ofstream(file) << R"({"primary": {"fill": "none"}, "secondary": {"fill": 0}})";
    app::RunOptions options;
    options.frames = 120;
    options.ad_sim = file;
    AndroidRun run = play_android(options);
    // The bad file is logged as an error, yet the run still ends with 0.
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(run.log().contains(engine::LogLevel::Error,
                                   file.string() + ": primary.fill: must be a number from 0 to 1"));
    EXPECT_TRUE(run.log().contains("HandleAdLoaded event received"));
    EXPECT_TRUE(run.log().contains("Ad Loaded: Rewarded_Android"))
        << "the secondary network's setting was not taken either";
}

} // namespace
