// The demo game with its shipped settings, as `./run` starts it: the sample feeds are served
// on loopback by the game itself and fetched through libcurl, so the popup, the banners and
// the completion screen fill without internet, and the settings' key reaches no log line.

#include "app/GameRun.hpp"
#include "app/Replay.hpp"
#include "app/RunSettings.hpp"
#include "core/Global.hpp"
#include "game/GameClasses.hpp"
#include "support/TestFolder.hpp"

#include <fstream>
#include <httplib.h>

#include <gtest/gtest.h>

namespace {

const std::filesystem::path kGameFolder =
    std::filesystem::path(FW_SOURCE_DIR) / "games" / "fernwick";

struct SampleRun {
    SampleRun() {
        options.data_folder = testing_support::fresh_test_folder("fw_demo_samples");
        options.headless = true;
        harness = std::make_unique<headless::Harness>(
            game::game_classes(), settings.with_web(app::harness_options(options)));
        EXPECT_TRUE(harness->load(app::default_scene()));
        settings.apply(harness->game());
    }
    bool replay(const std::filesystem::path& file) {
        std::string error;
        const auto steps = app::load_replay(file, error);
        const bool passed = steps && app::play_replay(*harness, *steps, error);
        EXPECT_TRUE(passed) << error;
        return passed;
    }

    app::RunOptions options;
    const app::RunSettings settings{options};
    std::unique_ptr<headless::Harness> harness;
};

TEST(DemoSampleFeeds, ThePopupButtonShowsOnceARoomIsEnteredAndTheKeyIsNeverLogged) {
    SampleRun run;
    ASSERT_TRUE(run.settings.problems().empty());
    const std::string key = run.settings.settings().spreadsheet_api_key;
    ASSERT_EQ(key.size(), 39u);
    ASSERT_TRUE(run.replay(kGameFolder / "popup.replay"));
    const core::Registry& r = core::Global::registry(run.harness->game());
    EXPECT_EQ(run.harness->game().root()->get_component<core::Global>()->game_type[0],
              "Harbor Lantern Escape");
    EXPECT_EQ(r.my_bta_ad_arr.size(), 5u);
    EXPECT_EQ(run.harness->find("Title/bta1/Acc_Name")->text()->text, "Vell Games");
    EXPECT_NE(run.harness->find("Title/bta1/Game_Icon")->sprite()->picture.rfind("fetched:", 0),
              std::string::npos);
    EXPECT_NE(r.popup_json_url.find("key=REDACTED"), std::string::npos);
    for (const auto& line : run.harness->log().lines())
        EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
}

TEST(DemoSampleFeeds, TheCompletionScreenShowsFourSampleGames) {
    SampleRun run;
    run.harness->frame();
    run.harness->find("GameComplete")->set_active(true);
    for (int i = 0; i < 600 && run.harness->game().web().pending() == 0; ++i)
        run.harness->frame();
    for (int i = 0; i < 600 && run.harness->game().web().pending() > 0; ++i)
        run.harness->frame();
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(run.harness->find("GameComplete/game" + std::to_string(i))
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
    const app::RunSettings settings(options);
    headless::Harness h(game::game_classes(), settings.with_web(app::harness_options(options)));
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
