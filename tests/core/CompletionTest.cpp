// The completion screens of both builds: shown by the ending, they show the score, end the
// game in progress and open the games popup two seconds later.

#include "CoreGame.hpp"
#include "core/AndroidComplete.hpp"
#include "core/GameComplete.hpp"
#include "core/Title.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"

#include <gtest/gtest.h>

namespace core::test {
namespace {

using platform::PlatformKind;

// One build's expectations: `screen` is the completion node that `platform` uses, and
// `hides_inventory` says whether that screen takes the inventory off the view.
struct ScreenCase {
    const char* name;
    PlatformKind platform;
    const char* screen;
    bool hides_inventory;
};

class CoreCompletion : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CoreCompletion, ShowsTheTitlesScoreEndsTheGameAndOpensThePopupLater) {
    const ScreenCase& c = GetParam();
    TempFolder folder;
    // The save is written before the game is built, so start-up finds progress with `resume` set,
    // and the title has something to resume.
    SaveFile::in_folder(folder.path(), "brightfold_template_v56").write(game_in_progress());
    {
        // This block ends the first game before `again` opens the same folder, so the last check
        // depends on what reached the disk and not on state in memory.
        CoreGame g(folder.path(), c.platform);
        g.start();
        g.component<Title>("Title").resume_fun();
        // The score is read before the screen appears, so the text is compared with the value the
        // game held when it ended.
        const int score = g.registry().Score;
        g.harness().run(1);

        // What the ending's last step does before the screen's first frame.
        g.node("inventory").set_active(true);
        // The inventory was switched on just before this, so a hidden inventory after the frame
        // can only be the work of the screen.
        g.node(c.screen).set_active(true);
        g.harness().frame();

        EXPECT_EQ(g.node(std::string(c.screen) + "/Score").text()->text, std::to_string(score));
        EXPECT_FALSE(g.shown("Menu"));
        EXPECT_EQ(!g.shown("inventory"), c.hides_inventory);
        EXPECT_FALSE(g.registry().resume);
        const SaveData saved = g.save_file().read();
        EXPECT_FALSE(saved.resume);
        // `game_in_progress` set this flag. The screen clears `resume` but leaves the record of
        // what was solved.
        EXPECT_TRUE(saved.code_arr[2]) << "the progress flags stay";

        // The test marks the popup as loaded by hand, so the opening depends on the delay alone.
        g.registry().popup_loaded = true;
        // One frame and 1.9 s stay under the two-second delay, so the popup must still be at y
        // 800. Another 0.7 s passes the delay and leaves about 0.6 s for the popup to arrive at y
        // 0.
        g.harness().run(1.9f);
        EXPECT_FLOAT_EQ(g.node("Game_Popup").local_position().y, 800) << "still parked";
        g.harness().run(0.7f);
        EXPECT_FLOAT_EQ(g.node("Game_Popup").local_position().y, 0) << "opened 2 s after";
    }
    CoreGame again(folder.path(), c.platform);
    again.start();
    EXPECT_FALSE(again.shown("Title/Play_Page/Resume")) << "after the ending, no Resume";
}

// Android has a completion screen of its own, while web and desktop share GameComplete and keep
// the inventory visible.
INSTANTIATE_TEST_SUITE_P(
    Builds, CoreCompletion,
    ::testing::Values(ScreenCase{"android", PlatformKind::Android, "AndroidComplete", true},
                      ScreenCase{"web", PlatformKind::WebPlayer, "GameComplete", false},
                      ScreenCase{"desktop", PlatformKind::Desktop, "GameComplete", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs as the web build, where opening a link is recorded as a page script that the tests can
// read.
class CoreGameCompleteButtons : public ::testing::Test {
  protected:
    // `folder` is declared before `g`, so its path already exists when the game is built from it,
    // and it outlives the game on destruction.
    CoreGameCompleteButtons() : g(folder.path(), PlatformKind::WebPlayer) {
        g.start();
        g.node("GameComplete").set_active(true);
        g.harness().frame();
    }
    GameComplete& screen() { return g.component<GameComplete>("GameComplete"); }

    TempFolder folder;
    CoreGame g;
};

TEST_F(CoreGameCompleteButtons, AGameOfTheListOpensInANewWindow) {
    screen().allGames = {{"https://games.example/one", {}, ""},
                         {"https://games.example/two", {}, ""}};
    // The method is called by name with a zero-based index, so 1 selects the second address.
    ASSERT_TRUE(screen().call("ItemClicked", 1));
    ASSERT_EQ(g.app().page_scripts.size(), 1u);
    EXPECT_EQ(g.app().page_scripts[0], R"(window.open("https://games.example/two", "_blank");)");
}

TEST_F(CoreGameCompleteButtons, AnIndexOutsideTheListOpensNothing) {
    screen().allGames = {{"https://games.example/one", {}, ""}};
    // With one game in the list, 1 is just past the end, -1 lies below it and 40 far beyond. Each
    // must be logged, which makes the count of 3.
    for (int index : {1, -1, 40})
        screen().ItemClicked(index);
    EXPECT_TRUE(g.app().page_scripts.empty());
    EXPECT_EQ(g.log().count("GameComplete.ItemClicked: no game"), 3);
}

TEST_F(CoreGameCompleteButtons, ThePortalAndTheSocialPageOpenInNewWindows) {
    screen().more_game();
    screen().fb_fun();
    ASSERT_EQ(g.app().page_scripts.size(), 2u);
    // Looks for the address inside the script, so the test follows whatever the registry holds.
    EXPECT_NE(g.app().page_scripts[0].find(g.registry().maker_portal), std::string::npos);
    EXPECT_NE(g.app().page_scripts[1].find(g.registry().maker_social_page), std::string::npos);
}

TEST(CoreAndroidComplete, TheRatingButtonOpensTheRatingDialog) {
    TempFolder folder;
    CoreGame g(folder.path(), PlatformKind::Android);
    // The folder is empty, so `resume` is false from the start and the last check shows that
    // declining does not set it.
    g.start();
    g.node("AndroidComplete").set_active(true);
    g.harness().frame();
    ASSERT_TRUE(g.component<AndroidComplete>("AndroidComplete").call("RequestRating"));
    ASSERT_EQ(g.dialogs().shown().size(), 1u);
    EXPECT_EQ(g.dialogs().shown()[0].title, "Like this game?");
    g.dialogs().press("No, thanks");
    EXPECT_FALSE(g.registry().resume) << "declining changes nothing";
}

} // namespace
} // namespace core::test
