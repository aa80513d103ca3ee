// The solver's order, played: `solve --replay` writes a replay that a headless game plays from
// the title to the completion screen; and the replay steps it relies on (items named by number
// in the bar, the solve shortcut) fail clearly where a player could not do them.

#include "analysis/StudiedScene.hpp"
#include "app/GameRun.hpp"
#include "app/Replay.hpp"
#include "app/ReplayWriter.hpp"
#include "app/SolveTool.hpp"
#include "backends/headless/Harness.hpp"
#include "core/Global.hpp"
#include "core/Registry.hpp"
#include "core/save/SaveFile.hpp"
#include "engine/Node.hpp"
#include "game/GameClasses.hpp"
#include "interaction/box_add.hpp"
#include "support/LogErrors.hpp"
#include "support/TestFolder.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

namespace {

using testing_support::errors_of;

std::unique_ptr<analysis::StudiedScene> study(const std::filesystem::path& file) {
    std::vector<engine::SceneProblem> problems;
    return analysis::StudiedScene::load(game::game_classes(), file, problems);
}

bool play(headless::Harness& h, const std::string& replay, std::string& error) {
    const auto steps = app::parse_replay(replay, error);
    return steps && app::play_replay(h, *steps, error);
}

TEST(SolveReplay, TheDemoOrderPlaysFromTheTitleToTheCompletionScreen) {
    const auto scene = study(app::default_scene());
    ASSERT_NE(scene, nullptr);
    const analysis::SolveResult result = scene->solver().solve(scene->solver().fresh_start());
    ASSERT_TRUE(result.finishable);
    app::ReplayWriter writer(scene->solver());
    std::string error;
    const auto replay = writer.write(scene->solver().fresh_start(), result.order, error);
    ASSERT_TRUE(replay) << error;

    headless::Harness h(game::game_classes(),
                        {testing_support::fresh_test_folder("fw_solve_replay")});
    ASSERT_TRUE(h.load(app::default_scene()));
    ASSERT_TRUE(play(h, *replay, error)) << error;
    EXPECT_TRUE(h.find("GameComplete")->active_in_hierarchy());
    const core::Registry& r = h.game().shared<core::Registry>();
    EXPECT_EQ(std::count(r.code_arr.begin(), r.code_arr.end(), true), 22);
    EXPECT_TRUE(r.hit_arr[8]) << "the front door took the brass key";
    EXPECT_EQ(errors_of(h.log()), "");
    // The puzzles whose solution the scene states, or a small search finds, are played.
    for (const char* played :
         {"NumberLock", "click_lock_pz", "rot_puzzle", "Find_The_Difference", "FindSame",
          "Symbol_Arrange1", "Pattern_Lock2", "count_puzzle", "Sukoban_Auto1", "Count_Equal_Swap",
          "Move_Row_Col", "backup_swap_empty1", "Swap_All_in_One", "backup_Swap_Puzzle1"})
        EXPECT_EQ(writer.shortcut_families().count(played), 0u) << played;
}

// The demo resumed in the hall holding these items (blank slots first, newest last).
class DemoHolding : public ::testing::Test {
  protected:
    void hold(const std::vector<int>& items) {
        ASSERT_TRUE(h_.load(app::default_scene()));
        h_.frame();
        h_.game().shared<core::Registry>().inv_arr = items;
        h_.find("Title")->call("resume_fun");
        h_.run(0.5f);
    }
    float boxes_y() { return h_.find("inventory/Boxes")->local_position().y; }
    headless::Harness h_{game::game_classes(),
                         {testing_support::fresh_test_folder("fw_solve_replay_items")}};
};

TEST_F(DemoHolding, AnItemBelowTheBarsWindowIsScrolledInAndDragged) {
    hold({0, 0, 0, 0, 8, 1, 3, 4, 5, 6, 7}); // the brass key sits two slots below the window
    const float column = boxes_y();
    std::string error;
    ASSERT_TRUE(play(h_, "drag inventory/item:8 Bg1/board8\nwait 1\n", error)) << error;
    EXPECT_TRUE(h_.game().shared<core::Registry>().hit_arr[8]);
    EXPECT_NEAR(boxes_y() - column, 2 * interaction::box_add::kSlotPitch, 1e-3f);
}

TEST_F(DemoHolding, TheNewestItemIsScrolledBackInAfterAnOlderOne) {
    hold({0, 0, 0, 0, 8, 1, 3, 4, 5, 6, 7, 2}); // the letter on top, a container item
    const float column = boxes_y();
    std::string error;
    ASSERT_TRUE(play(h_,
                     "tap inventory/item:8\nwait 0.5\n"
                     "tap inventory/item:2\nwait 0.5\nexpect zoom_container/inner1 active\n",
                     error))
        << error;
    EXPECT_NEAR(boxes_y(), column, 1e-3f) << "down to the key and back up to the letter";
}

struct Refusal {
    const char* replay;
    const char* error;
};

class DemoRefusal : public DemoHolding, public ::testing::WithParamInterface<Refusal> {};

TEST_P(DemoRefusal, FailsTheStepAndSaysWhy) {
    hold({0, 0, 0, 0, 5});
    std::string error;
    EXPECT_FALSE(play(h_, GetParam().replay, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    EXPECT_FALSE(h_.game().shared<core::Registry>().code_arr[1]) << "the clock stays locked";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, DemoRefusal,
    ::testing::Values(
        Refusal{"drag inventory/item:3 Bg1/board8\n", "line 1: item 3 is not in the bar"},
        Refusal{"tap inventory/item:x\n", "names no item number"},
        Refusal{"solve zoom_container/zoom1\n", "\"zoom_container/zoom1\" is not open"},
        Refusal{"solve Bg1\n", "\"Bg1\" holds no puzzle"},
        // The clock's code is on the kitchen chalkboard, which the player has not seen yet.
        Refusal{"tap Bg1/zoom1\nwait 0.6\nsolve zoom_container/zoom1\n",
                "line 3: the puzzle of \"zoom_container/zoom1\" refused the win"}));

TEST(SolveReplay, TheCommandWritesTheReplayOrSaysWhyNot) {
    const std::filesystem::path folder = testing_support::fresh_test_folder("fw_solve_cmd");
    const std::filesystem::path out_file = folder / "order.replay";
    const std::filesystem::path fixtures = std::filesystem::path(FW_FIXTURES) / "analysis";
    std::ostringstream out, err;
    ASSERT_EQ(app::solve_command({app::default_scene(), "", false, out_file}, out, err), 0)
        << err.str();
    EXPECT_NE(out.str().find("replay: " + out_file.string() + " (won by the solve shortcut:"),
              std::string::npos)
        << out.str();
    std::string error;
    EXPECT_TRUE(app::load_replay(out_file, error)) << error;

    // No order to write, or none a player could walk: no file, and the reason for the second.
    for (const auto& [unwritable, reason] :
         {std::pair{"item_never_collectable.json", ""},
          std::pair{"room_without_way_in.json", "no room button leads from Bg1 to Bg3"}}) {
        std::filesystem::remove(out_file);
        err.str("");
        EXPECT_EQ(app::solve_command({fixtures / unwritable, "", false, out_file}, out, err), 1)
            << unwritable;
        EXPECT_FALSE(std::filesystem::exists(out_file)) << unwritable;
        EXPECT_NE(err.str().find(reason), std::string::npos) << err.str();
    }
}

// Half the walkthrough played and saved (the conservatory done, its small key in the bar): the
// order written from that save resumes it and plays on to the completion screen.
TEST(SolveReplay, FromASavedGameTheOrderResumesItAndPlaysToTheEnd) {
    const std::filesystem::path folder = testing_support::fresh_test_folder("fw_solve_saved");
    const std::filesystem::path save =
        core::SaveFile::in_folder(folder, core::Registry::kDefaultGameName).path();
    std::string error;
    {
        auto steps = app::load_replay(app::game_folder() / "walkthrough.replay", error);
        ASSERT_TRUE(steps) << error;
        const auto key_taken = std::find_if(steps->begin(), steps->end(), [](const auto& step) {
            return step.kind == app::ReplayStep::Kind::Tap && step.path == "Bg4/obj1";
        });
        ASSERT_NE(key_taken, steps->end());
        steps->erase(key_taken + 2, steps->end()); // the wait while the key flies to the bar
        headless::Harness h(game::game_classes(), {folder});
        ASSERT_TRUE(h.load(app::default_scene()));
        ASSERT_TRUE(app::play_replay(h, *steps, error)) << error;
        h.game().root()->get_component<core::Global>()->flush_saves();
    }
    const std::filesystem::path out_file = folder.parent_path() / "fw_solve_saved.replay";
    std::ostringstream out, err;
    ASSERT_EQ(app::solve_command({app::default_scene(), save, false, out_file}, out, err), 0)
        << err.str();
    std::ifstream written(out_file);
    const std::string replay((std::istreambuf_iterator<char>(written)), {});
    EXPECT_NE(replay.find("tap Title/Play_Page/Resume"), std::string::npos);
    EXPECT_NE(replay.find("drag inventory/item:1 Bg3/board1"), std::string::npos)
        << "the saved key opens the kitchen cupboard";
    EXPECT_EQ(replay.find("Bg4/zoom4"), std::string::npos) << "the piano was solved already";

    headless::Harness h(game::game_classes(), {folder});
    ASSERT_TRUE(h.load(app::default_scene()));
    ASSERT_TRUE(play(h, replay, error)) << error;
    EXPECT_TRUE(h.find("GameComplete")->active_in_hierarchy());
    EXPECT_EQ(errors_of(h.log()), "");
    std::filesystem::remove(out_file);
}

} // namespace
