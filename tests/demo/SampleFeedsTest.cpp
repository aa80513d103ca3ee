// The demo game with its shipped settings, as `./run` starts it: the sample feeds are served
// on loopback by the game itself and fetched through libcurl, so the popup, the banners and
// the completion screen fill without internet, and the settings' key reaches no log line.

#include "app/GameRun.hpp"
#include "app/Replay.hpp"
#include "app/RunningGame.hpp"
#include "app/WebSetup.hpp"
#include "backends/headless/FixedFrames.hpp"
#include "backends/headless/Harness.hpp"
#include "backends/headless/SimulatedServices.hpp"
#include "core/Global.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "game/GameClasses.hpp"
#include "support/TestFolder.hpp"

#include <chrono>
#include <fstream>
#include <httplib.h>
#include <thread>

#include <gtest/gtest.h>

namespace {

const std::filesystem::path kGameFolder = app::game_folder();

// The demo as `fernwick --headless` plays it with the shipped settings: simulated services
// but for the web requests, which go through libcurl to the sample server.
struct SampleRun {
    explicit SampleRun(const std::string& replay = "") {
        options.data_folder = testing_support::fresh_test_folder("fw_demo_samples");
        options.headless = true;
        options.replay = replay;
        web = std::make_unique<app::WebSetup>(options);
        const app::RunSettings s = app::run_settings(options);
        platform::Services services = headless::simulated_services(s.platform, s.data_folder);
        services.web = web->make_web_requests();
        run = std::make_unique<app::RunningGame>(game::game_classes(), std::move(services),
                                                 app::RunningGame::Options{s.seed, nullptr});
        EXPECT_TRUE(app::start_run(*run, options, 0, engine::LogLevel::Error));
        web->apply(run->game());
    }
    engine::Game& game() { return run->game(); }

    app::RunOptions options;
    std::unique_ptr<app::WebSetup> web;
    std::unique_ptr<app::RunningGame> run;
};

TEST(DemoSampleFeeds, ThePopupButtonShowsOnceARoomIsEnteredAndTheKeyIsNeverLogged) {
    SampleRun run((kGameFolder / "popup.replay").string());
    ASSERT_TRUE(run.web->problems().empty());
    const std::string key = run.web->settings().spreadsheet_api_key;
    ASSERT_EQ(key.size(), 39u);
    headless::run_fixed_frames(*run.run, app::FixedStepClock::kStep);
    ASSERT_TRUE(run.run->replay());
    EXPECT_EQ(run.run->replay()->state(), app::ReplayRun::State::Passed)
        << run.run->replay()->error();
    const core::Registry& r = core::Global::registry(run.game());
    EXPECT_EQ(core::Global::find(run.game())->game_type[0], "Harbor Lantern Escape");
    EXPECT_EQ(r.my_bta_ad_arr.size(), 5u);
    EXPECT_EQ(engine::NodeRef(run.game().find("Title/bta1/Acc_Name"))->text()->text, "Vell Games");
    EXPECT_NE(engine::NodeRef(run.game().find("Title/bta1/Game_Icon"))
                  ->sprite()
                  ->picture.rfind("fetched:", 0),
              std::string::npos);
    EXPECT_NE(r.popup_json_url.find("key=REDACTED"), std::string::npos);
    for (const auto& line : run.game().log().lines())
        EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
}

// The popup button joins the focus ring once its feed arrives, in the middle of the hall:
// the keyboard replay names what it focuses, so the newcomer changes nothing. The bar it
// stands in is hidden again by the completion screen.
TEST(DemoSampleFeeds, TheKeyboardReplayPassesWhileThePopupButtonJoinsTheRing) {
    SampleRun run((kGameFolder / "keyboard.replay").string());
    headless::run_fixed_frames(*run.run, app::FixedStepClock::kStep);
    ASSERT_TRUE(run.run->replay());
    EXPECT_EQ(run.run->replay()->state(), app::ReplayRun::State::Passed)
        << run.run->replay()->error();
    EXPECT_TRUE(engine::NodeRef(run.game().find("inventory/pop_up_btn"))->active_self());
    EXPECT_TRUE(engine::NodeRef(run.game().find("GameComplete"))->active_in_hierarchy());
}

TEST(DemoSampleFeeds, TheCompletionScreenShowsFourSampleGames) {
    SampleRun run;
    run.run->frame();
    engine::NodeRef(run.game().find("GameComplete"))->set_active(true);
    run.run->frame();
    // Real answers take real time: wait for them, 10 s at most.
    for (int i = 0; i < 1000 && run.game().web().pending() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        run.run->frame();
    }
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(engine::NodeRef(run.game().find("GameComplete/game" + std::to_string(i)))
                      ->sprite()
                      ->picture.rfind("fetched:", 0),
                  0u)
            << i;
}

TEST(DemoSampleFeeds, AMalformedSettingsFileIsAnErrorNamingItAndTheDefaultsStand) {
    const auto folder = testing_support::fresh_test_folder("fw_demo_bad_settings");
    const auto file = folder / "settings.json";
    std::ofstream(file) << R"({"store_page": ["not", "a", "text"]})";
    app::RunOptions options;
    options.settings = file;
    options.data_folder = folder;
    const app::WebSetup settings(options);
    headless::Harness h(game::game_classes(), {folder});
    ASSERT_TRUE(h.load(app::default_scene()));
    settings.apply(h.game());
    EXPECT_TRUE(
        h.log().contains(engine::LogLevel::Error, file.string() + ": store_page: must be a text"));
    EXPECT_EQ(core::Global::registry(h.game()).settings.store_page, core::Settings().store_page);
    h.frames(3);
    EXPECT_EQ(h.find("Title/bta1/Game_Name")->text()->text, "Fernwick Lodge Escape");
}

TEST(DemoSampleFeeds, TheSampleServerAnswersOnlyFilesOfItsFolder) {
    const app::SampleFeeds feeds(kGameFolder / "feeds");
    ASSERT_FALSE(feeds.base().empty());
    httplib::Client client(feeds.base());
    client.set_read_timeout(5, 0);
    const auto list = client.Get("/maker/More_Games");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->status, 200);
    EXPECT_NE(list->body.find(feeds.base() + "/icons/"), std::string::npos)
        << "${samples} filled in";
    EXPECT_EQ(list->body.find("${samples}"), std::string::npos);
    for (const char* path : {"/../settings.json", "/..%2Fsettings.json", "/nothing.json",
                             "/maker/..\\..\\scene.json"}) {
        const auto refused = client.Get(path);
        ASSERT_TRUE(refused) << path;
        EXPECT_EQ(refused->status, 404) << path;
    }
}

} // namespace
