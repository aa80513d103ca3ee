// The demo game played as Android, through the same calls as the command line
// (`fernwick --headless --platform android ...`): start-up of the ad networks, and the whole
// walkthrough on the default simulation and with no advertisement to be had anywhere.

#include "app/GameRun.hpp"
#include "backends/headless/Harness.hpp"
#include "game/GameClasses.hpp"
#include "platform/SimulatedPrimaryAds.hpp"
#include "platform/SimulatedVideoAds.hpp"
#include "support/LogErrors.hpp"
#include "support/TestFolder.hpp"

#include <fstream>
#include <memory>

#include <gtest/gtest.h>

namespace {

const std::filesystem::path kGameFolder =
    std::filesystem::path(FW_SOURCE_DIR) / "games" / "fernwick";

struct AndroidRun {
    std::unique_ptr<headless::Harness> harness;
    int status = -1;
};

AndroidRun play_android(app::RunOptions options) {
    options.headless = true;
    options.platform = platform::PlatformKind::Android;
    options.data_folder = testing_support::fresh_test_folder("fw_demo_android");
    AndroidRun run;
    run.harness =
        std::make_unique<headless::Harness>(game::game_classes(), app::harness_options(options));
    if (!app::load_run_scene(*run.harness, options))
        return run;
    run.harness->log().set_sink(nullptr);
    run.status = app::play_run(*run.harness, options, options.frames);
    return run;
}

using testing_support::errors_of;

TEST(DemoAndroid, StartUpInitialisesTheNetworksAndLoadsAnInterstitialInOrder) {
    app::RunOptions options;
    options.frames = 300;
    const AndroidRun run = play_android(options);
    ASSERT_EQ(run.status, 0);
    const auto& lines = run.harness->log().lines();
    std::size_t at = 0;
    for (const char* expected : {"Start Initialized", "Initialization complete.",
                                 "Ad_load Started.", "HandleAdLoaded event received"}) {
        while (at < lines.size() && lines[at].text != expected)
            ++at;
        EXPECT_LT(at, lines.size()) << expected << " missing or out of order";
    }
    EXPECT_EQ(errors_of(run.harness->log()), "");
}

TEST(DemoAndroid, TheWalkthroughPassesAndShowsAnInterstitial) {
    app::RunOptions options;
    options.replay = kGameFolder / "walkthrough.replay";
    const AndroidRun run = play_android(options);
    ASSERT_EQ(run.status, 0) << errors_of(run.harness->log());
    EXPECT_TRUE(run.harness->find("AndroidComplete")->active_in_hierarchy());
    EXPECT_FALSE(run.harness->find("GameComplete")->active_in_hierarchy());
    EXPECT_GE(run.harness->log().count("HandleAdOpening event received"), 1);
    EXPECT_EQ(errors_of(run.harness->log()), "");
}

TEST(DemoAndroid, WithNoFillAnywhereTheWalkthroughPassesWithoutAStormOfRequests) {
    const auto folder = testing_support::fresh_test_folder("fw_demo_android_sim");
    std::ofstream(folder / "no_fill.json")
        << R"({"primary": {"fill": 0}, "secondary": {"fill": 0}})";
    app::RunOptions options;
    options.replay = kGameFolder / "walkthrough.replay";
    options.ad_sim = folder / "no_fill.json";
    const AndroidRun run = play_android(options);
    ASSERT_EQ(run.status, 0) << errors_of(run.harness->log());
    EXPECT_TRUE(run.harness->find("AndroidComplete")->active_in_hierarchy());
    engine::Log& log = run.harness->log();
    EXPECT_TRUE(log.contains("req...ita...1111") || log.contains("request...ita...0000"))
        << "a puzzle asked for an interstitial";
    EXPECT_GT(log.count("load....itaaaa"), 1) << "failed loads are asked again";
    EXPECT_LT(log.count("load....itaaaa"), 50);
    const int loads =
        run.harness->primary_ads()->all_loads() + run.harness->video_ads()->all_loads();
    EXPECT_LT(loads, 50);
    EXPECT_FALSE(log.contains("HandleAdOpening event received"));
}

// The video network's interstitial stands the game still; the replay waits it out as a player
// would, and its seconds do not count towards the replay's waits.
TEST(DemoAndroid, WithOnlyTheVideoNetworkFillingTheWalkthroughWaitsOutItsAdvertisements) {
    const auto folder = testing_support::fresh_test_folder("fw_demo_android_video");
    std::ofstream(folder / "video_only.json") << R"({"primary": {"fill": 0}})";
    app::RunOptions options;
    options.replay = kGameFolder / "walkthrough.replay";
    options.ad_sim = folder / "video_only.json";
    const AndroidRun run = play_android(options);
    ASSERT_EQ(run.status, 0) << errors_of(run.harness->log());
    EXPECT_TRUE(run.harness->find("AndroidComplete")->active_in_hierarchy());
    EXPECT_GE(run.harness->video_ads()->loads("Interstitial_Android"), 2)
        << "loaded again after an interstitial was shown";
    EXPECT_EQ(run.harness->game().time_scale(), 1);
}

TEST(DemoAndroid, AMalformedAdSettingsFileIsReportedAndTheGameStartsWithTheDefaults) {
    const auto folder = testing_support::fresh_test_folder("fw_demo_android_bad_sim");
    const auto file = folder / "ads.json";
    std::ofstream(file) << R"({"primary": {"fill": "none"}, "secondary": {"fill": 0}})";
    app::RunOptions options;
    options.frames = 120;
    options.ad_sim = file;
    const AndroidRun run = play_android(options);
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(run.harness->log().contains(
        engine::LogLevel::Error, file.string() + ": primary.fill: must be a number from 0 to 1"));
    EXPECT_TRUE(run.harness->log().contains("HandleAdLoaded event received"));
    EXPECT_TRUE(run.harness->log().contains("Ad Loaded: Rewarded_Android"))
        << "the secondary network's setting was not taken either";
}

} // namespace
