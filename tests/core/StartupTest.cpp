// Start-up and the title screen: the first start ever, a start with a game in progress, the
// new-game and resume paths, and what each platform shows.

#include "CoreGame.hpp"
#include "core/AudioManager.hpp"
#include "core/Title.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "navigation/Bg_Enter.hpp"

#include <gtest/gtest.h>

namespace core::test {
namespace {

using platform::PlatformKind;

// A node without an audio source counts as silent.
bool music_playing(CoreGame& g) {
    const auto* source = g.node("AudioManager/Bg_snd").audio();
    return source && source->playing;
}

// With an empty folder the start itself writes a default record, so the file exists before any
// button is pressed. The log tells this path from a loaded game.
TEST(CoreStartup, FirstStartWritesAFreshSaveAndOffersNoResume) {
    TempFolder folder;
    CoreGame g(folder.path());
    g.start();

    EXPECT_TRUE(g.log().contains(engine::LogLevel::Info, "save file not exist"));
    EXPECT_FALSE(g.log().contains("load game"));
    EXPECT_EQ(g.save_file().read(), SaveData{});
    EXPECT_TRUE(g.shown("Title"));
    EXPECT_FALSE(g.shown("Title/Play_Page/Resume"));
    EXPECT_FALSE(g.logged_errors()) << g.log_text();

    // No game to lose: the new-game button goes straight to the instruction page.
    g.component<Title>("Title").inst_fun();
    EXPECT_TRUE(g.shown("Title/inst"));
    EXPECT_FALSE(g.shown("Title/Play_Page"));
    EXPECT_FALSE(g.shown("Title/Play_Page/Alert"));
}

TEST(CoreStartup, PreparesTheCanvasAndTheTitle) {
    TempFolder folder;
    CoreGame g(folder.path());
    g.start();

    EXPECT_EQ(g.registry().ibox_pos, (engine::Vec3{420, -250, 0}));
    EXPECT_FALSE(g.shown("Box"));
    EXPECT_FALSE(g.shown("inventory"));
    EXPECT_FALSE(g.shown("black"));
    EXPECT_EQ(g.node("Title/inst/inst_txt").text()->text, "Find the way out of the lodge.");
    EXPECT_EQ(g.node("Title/version").text()->text, "Current version 0.0.56");
    EXPECT_FALSE(g.shown("Title/Test_Btn")) << "testing is off: the scene's visibility stays";

    const engine::Cursor& cursor = g.game().cursor();
    EXPECT_EQ(cursor.picture, "cursors/hand.png");
    EXPECT_EQ(cursor.hot_spot, (engine::Vec2{6, 2}));
    EXPECT_EQ(cursor.mode, 1);

    // Only a range is checked: 5000 is allowed, 15000 is not.
    EXPECT_GE(g.registry().Score, 5000);
    EXPECT_LT(g.registry().Score, 15000);

    EXPECT_TRUE(g.shown("Game_Popup"));
    EXPECT_FLOAT_EQ(g.node("Game_Popup").local_position().y, 800);
}

TEST(CoreStartup, TestModeShowsTheTestButton) {
    TempFolder folder;
    CoreGame g(folder.path());
    // Set between construction and start(), because the title settles the button's visibility
    // while starting.
    g.global().testing = true;
    g.start();
    EXPECT_TRUE(g.shown("Title/Test_Btn"));
}

TEST(CoreStartup, AGameInProgressOffersResumeAndWarnsBeforeANewGame) {
    TempFolder folder;
    // The save has to lie there, under the name the game reads, before start() looks for it.
    // in_folder adds the .txt that other tests spell out.
    SaveFile::in_folder(folder.path(), "brightfold_template_v56").write(game_in_progress());
    CoreGame g(folder.path());
    g.start();

    EXPECT_TRUE(g.log().contains(engine::LogLevel::Info, "load game"));
    EXPECT_FALSE(g.log().contains("save file not exist"));
    EXPECT_EQ(g.registry().inv_arr, (std::vector<int>{0, 0, 0, 0, 3, 7}));
    EXPECT_TRUE(g.shown("Title/Play_Page/Resume"));

    Title& title = g.component<Title>("Title");
    // The first press opens the warning and keeps the instructions closed. Cancelling closes the
    // warning, yet the next press goes on to the instructions: the warning doesn't come back.
    title.inst_fun();
    EXPECT_TRUE(g.shown("Title/Play_Page/Alert"));
    EXPECT_FALSE(g.shown("Title/inst"));
    title.alert_cancel_fun();
    EXPECT_FALSE(g.shown("Title/Play_Page/Alert"));
    title.inst_fun();
    EXPECT_TRUE(g.shown("Title/inst"));
    EXPECT_FALSE(g.shown("Title/Play_Page"));
}

// Unlike the next test, this one adds no Bg_Enter to Bg1, so the file is expected to hold the
// plain default record and not one with resume set.
TEST(CoreStartup, PlayWritesFreshProgressOverTheOldAndEntersRoomOne) {
    TempFolder folder;
    SaveFile::in_folder(folder.path(), "brightfold_template_v56").write(game_in_progress());
    CoreGame g(folder.path());
    g.start();

    ASSERT_TRUE(g.component<Title>("Title").call("play_fun"));
    EXPECT_EQ(g.save_file().read(), SaveData{}) << "replaced in one step, never deleted first";
    EXPECT_TRUE(g.log().contains(engine::LogLevel::Info, "Data reset complete!"));
    EXPECT_EQ(g.registry().progress(), SaveData{});
    EXPECT_FALSE(g.shown("Title"));
    for (const char* path : {"Menu", "Bg1", "black", "inventory", "inventory/Boxes"})
        EXPECT_TRUE(g.shown(path)) << path;
    EXPECT_TRUE(music_playing(g));
}

// Entering room one with Bg_Enter on it saves again after the reset: a default record with resume
// set, and nothing left of the old progress. The component is added before start() so that it is
// in place when play_fun opens the room.
TEST(CoreStartup, AfterPlayRoomOneWritesTheResetState) {
    TempFolder folder;
    SaveFile::in_folder(folder.path(), "brightfold_template_v56").write(game_in_progress());
    CoreGame g(folder.path());
    ASSERT_TRUE(g.node("Bg1").add_component<navigation::Bg_Enter>());
    g.start();

    g.component<Title>("Title").play_fun();
    ASSERT_TRUE(g.save_file().exists());
    SaveData fresh_in_progress;
    fresh_in_progress.resume = true;
    EXPECT_EQ(g.save_file().read(), fresh_in_progress);
}

// start() has written a file, which is removed again so that play_fun finds none. The flag set by
// hand shows whether the registry was reset: it has to survive, and the reset message must not
// appear.
TEST(CoreStartup, PlayWithoutASaveFileLeavesTheRegistryAlone) {
    TempFolder folder;
    CoreGame g(folder.path());
    g.start();
    std::filesystem::remove(folder / "brightfold_template_v56.txt");
    g.registry().obj_arr[9] = true;

    g.component<Title>("Title").play_fun();
    EXPECT_TRUE(g.registry().obj_arr[9]);
    EXPECT_FALSE(g.log().contains("Data reset complete!"));
}

// The file must still equal the saved record, and the registry must hold its items and flags when
// room one opens.
TEST(CoreStartup, ResumeKeepsTheProgress) {
    TempFolder folder;
    const SaveData saved = game_in_progress();
    SaveFile::in_folder(folder.path(), "brightfold_template_v56").write(saved);
    CoreGame g(folder.path());
    g.start();

    ASSERT_TRUE(g.component<Title>("Title").call("resume_fun"));
    EXPECT_EQ(g.save_file().read(), saved);
    EXPECT_EQ(g.registry().progress().inv_arr, saved.inv_arr);
    EXPECT_TRUE(g.registry().code_arr[2]);
    EXPECT_TRUE(g.registry().door_arr[1]);
    EXPECT_EQ(g.registry().current_bg, 1);
    EXPECT_TRUE(g.shown("Bg1"));
    EXPECT_FALSE(g.shown("Title"));
    EXPECT_TRUE(music_playing(g));
}

// Skipped where the reference save is absent. Otherwise the save is copied under the game's file
// name, so that it is loaded through the ordinary start; the six entries are the list as read,
// zeros included.
TEST(CoreStartup, ReadsASaveThePlatformWrote) {
    const auto reference = save_fixture("items_3_7.txt");
    if (!std::filesystem::exists(reference))
        GTEST_SKIP() << "no reference save at " << reference;
    TempFolder folder;
    std::filesystem::copy_file(reference, folder / "brightfold_template_v56.txt");
    CoreGame g(folder.path());
    g.start();
    EXPECT_EQ(g.registry().inv_arr, (std::vector<int>{0, 0, 0, 0, 3, 7}));
    EXPECT_TRUE(g.log().contains("load game"));
    EXPECT_FALSE(g.logged_errors()) << g.log_text();
}

// What one platform should show. feed_requested has no node to look at and is found in the log as
// check_website(0).
struct PlatformCase {
    PlatformKind platform;
    float match;
    bool links_shown;
    bool progress_bar_shown;
    bool feed_requested;
};

class CoreStartupPlatform : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(CoreStartupPlatform, FitsTheCanvasAndShowsItsButtons) {
    const PlatformCase& c = GetParam();
    TempFolder folder;
    CoreGame g(folder.path(), c.platform);
    g.start();
    EXPECT_FLOAT_EQ(g.game().canvas().match, c.match);
    EXPECT_EQ(g.shown("inventory/Web_logo"), c.links_shown);
    EXPECT_EQ(g.shown("inventory/Android_link"), c.links_shown);
    EXPECT_EQ(g.shown("Title/ProgressBar"), c.progress_bar_shown);
    EXPECT_EQ(g.log().contains("check_website(0)"), c.feed_requested);
}

// Android is the odd one out for the match, the links and the progress bar; only the web player
// asks for the feed. to_string names the tests, so it has to give each platform a different name.
INSTANTIATE_TEST_SUITE_P(
    Platforms, CoreStartupPlatform,
    ::testing::Values(PlatformCase{PlatformKind::Android, 1, false, true, false},
                      PlatformCase{PlatformKind::WebPlayer, 0, true, false, true},
                      PlatformCase{PlatformKind::Desktop, 0, true, false, false},
                      PlatformCase{PlatformKind::IPhone, 0, true, false, false}),
    [](const auto& info) { return std::string(platform::to_string(info.param.platform)); });

// Each operation gets a new folder and game, since the log of the first would already hold the
// ad's line when the second is checked.
TEST(CoreStartup, WebPlayAndResumeRunTheWebAdFirst) {
    for (const char* operation : {"play_fun", "resume_fun"}) {
        TempFolder folder;
        CoreGame g(folder.path(), PlatformKind::WebPlayer);
        g.start();
        g.component<Title>("Title").call(operation);
        EXPECT_TRUE(g.log().contains("play_web_ad")) << operation;
    }
}

} // namespace
} // namespace core::test
