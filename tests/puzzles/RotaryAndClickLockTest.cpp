/*
 * Plays two locks of one scene through PuzzleGame: a dial whose angle is entered with an ok press,
 * and a row of switches whose on/off pattern is judged after the taps. A test opens a view by its
 * number, calls the component or taps nodes, and then lets the harness run game time, since turns,
 * pauses and pattern checks need it to finish. Results are read from the component's fields, the
 * nodes, the log and the save. Settings such as answer or self_puzzle are changed before the view
 * is opened.
 */
#include "PuzzleGame.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "puzzles/click_lock_pz.hpp"
#include "puzzles/frame/Property.hpp"
#include "puzzles/rot_puzzle.hpp"

#include <vector>

namespace puzzles::test {
namespace {

constexpr int kDialView = 8;
constexpr int kSwitchView = 9;
const std::string kSwitches = "zoom_container/zoom9/";

class RotaryLockTest : public ::testing::Test {
  protected:
    PuzzleGame game{"locks.json"};
    rot_puzzle& dial() { return game.component<rot_puzzle>("zoom_container/zoom8"); }
    // Each turn gets 0.25 s of game time, which outlasts the dial's own pause, so that the next
    // call meets a dial at rest.
    void turn(int times = 1) {
        for (int i = 0; i < times; ++i) {
            dial().rot_fun();
            game.harness().run(0.25f);
        }
    }
    void ok() {
        dial().ok_fun();
        game.harness().run(0.25f);
    }
    // Rounded, because the angle is a float read back from the node's rotation and need not be a
    // whole number.
    int shown_angle() {
        return engine::round_half_even(game.node("zoom_container/zoom8/dial").local_euler().z);
    }
};

// From 0 the value falls in steps of 45 to 135, written as -45 and then 270, turns round there and
// climbs through 315 to 0. The eleventh turn begins the next sweep with -45.
TEST_F(RotaryLockTest, DialSweepsDownToOneThirtyFiveAndBackUp) {
    game.open_view(kDialView);
    std::vector<int> angles;
    for (int i = 0; i < 12; ++i) {
        turn();
        angles.push_back(game.component<Property>("zoom_container/zoom8/dial").val);
    }
    EXPECT_EQ(angles, (std::vector<int>{-45, 270, 225, 180, 135, 180, 225, 270, 315, 0, -45, 270}));
}

TEST_F(RotaryLockTest, AnswerIsEnteredByTurnsAndOkPresses) {
    game.open_view(kDialView);
    turn();
    ok();
    // Four turns from -45 pass 270, 225 and 180 and stop at 135, the second entry.
    turn(4);
    ok();
    EXPECT_FALSE(game.solved(kDialView));
    // Five more turns climb through 180, 225, 270 and 315 to 0, the third entry.
    turn(5);
    ok();
    EXPECT_TRUE(game.solved(kDialView));
    EXPECT_TRUE(game.log().contains("sucesss"));
    EXPECT_TRUE(game.saved().code_arr[kDialView]);
}

TEST_F(RotaryLockTest, OkAndTurnDoNothingOnceSolved) {
    // A two-entry answer ends with the dial at 135, away from its home angle, so that a stray turn
    // or reset after the success would show in val.
    dial().answer = "-45,135,";
    game.open_view(kDialView);
    turn();
    ok();
    turn(4);
    dial().ok_fun();
    ASSERT_TRUE(game.solved(kDialView));
    game.harness().run(0.25f); // the dial's own pause is over; the view closes at 0.3 s
    dial().ok_fun();
    dial().rot_fun();
    engine::NodeRef dial_node = game.node("zoom_container/zoom8/dial");
    EXPECT_EQ(game.component<Property>("zoom_container/zoom8/dial").val, 135);
    EXPECT_EQ(game.game().tweens().count(dial_node), 0) << "nothing turns the dial";
}

TEST_F(RotaryLockTest, WrongAngleClearsEveryEntryAndTurnsTheDialHome) {
    game.open_view(kDialView);
    turn();
    ok();
    turn(2); // 225 where 135 is expected
    ok();
    EXPECT_TRUE(dial().clk_str.empty());
    EXPECT_EQ(shown_angle(), 0);
    EXPECT_FALSE(dial().clock_rot);
    // The next turn gives -45 again, so the sweep has started over and not gone on from 225.
    turn();
    EXPECT_EQ(game.component<Property>("zoom_container/zoom8/dial").val, -45);
}

TEST_F(RotaryLockTest, RightAnswerWithoutTheClueIsRefused) {
    game.open_view(kDialView, /*clue_seen=*/false);
    // -45 is the right first entry, as in the tests above, so it is the missing clue that clears
    // it.
    turn();
    ok();
    EXPECT_TRUE(dial().clk_str.empty());
    EXPECT_EQ(shown_angle(), 0);
}

TEST_F(RotaryLockTest, LeavingResetsTheDialButAnInnerViewKeepsIt) {
    game.open_view(kDialView);
    turn();
    ok();
    game.cover_with_inner_view(kDialView);
    game.uncover(kDialView);
    EXPECT_EQ(dial().clk_str, "-45,");
    game.leave_view(kDialView);
    EXPECT_TRUE(dial().clk_str.empty());
    EXPECT_EQ(shown_angle(), 0);
    game.open_view(kDialView);
    ok(); // the dial shows 0, and 0 is what is entered
    EXPECT_TRUE(dial().clk_str.empty()) << "0 is no right first entry";
}

class ClickLockTest : public ::testing::Test {
  protected:
    PuzzleGame game{"locks.json"};
    click_lock_pz& lock() { return game.component<click_lock_pz>("zoom_container/zoom9"); }
    // Taps follow each other with no game time between them, so the pattern is complete when the
    // 0.6 s run. A failed ASSERT_TRUE returns from flip only; the calling test carries on.
    void flip(std::initializer_list<int> switches) {
        for (int k : switches)
            ASSERT_TRUE(game.harness().tap(kSwitches + "b" + std::to_string(k)));
        game.harness().run(0.6f);
    }
    bool light(int i) { return game.shown(kSwitches + "light" + std::to_string(i)); }
};

TEST_F(ClickLockTest, PatternsInOrderEarnLightsAndOpen) {
    game.open_view(kSwitchView);
    flip({1, 4});
    EXPECT_TRUE(game.log().contains("ans..1,0,0,1,"));
    EXPECT_TRUE(light(1));
    EXPECT_FALSE(game.shown(kSwitches + "b1/glow")) << "switches turn off after a light";
    flip({2, 3});
    EXPECT_TRUE(light(2));
    EXPECT_TRUE(game.solved(kSwitchView));
    EXPECT_FALSE(game.registry().zoom) << "the switch lock opens at once";
}

TEST_F(ClickLockTest, ASecondLockEarnsItsOwnLights) {
    engine::NodeRef copy =
        *game.game().instantiate(game.node("zoom_container/zoom9"), game.node("zoom_container"));
    // Nodes are looked up by path, so the copy needs a name of its own to be told from zoom9.
    copy.set_name("zoom10");
    for (int zoom : {9, 10}) {
        const std::string view = "zoom_container/zoom" + std::to_string(zoom) + "/";
        game.open_view(zoom);
        for (const auto& pattern : {std::vector<int>{1, 4}, std::vector<int>{2, 3}}) {
            // flip and light are bound to zoom9, so the taps here are built from the path of the
            // view in turn.
            for (int k : pattern)
                ASSERT_TRUE(game.harness().tap(view + "b" + std::to_string(k)));
            game.harness().run(0.6f);
        }
        EXPECT_TRUE(game.solved(zoom)) << view;
        game.leave_view(zoom);
    }
}

TEST_F(ClickLockTest, SecondPatternFirstEarnsNothingUnlessAnyOrder) {
    for (bool any_order : {false, true}) {
        // A fresh game per round keeps the light and the log line of one round out of the other.
        PuzzleGame fresh{"locks.json"};
        fresh.component<click_lock_pz>("zoom_container/zoom9").solve_any_order = any_order;
        fresh.open_view(kSwitchView);
        for (int k : {2, 3})
            ASSERT_TRUE(fresh.harness().tap(kSwitches + "b" + std::to_string(k)));
        fresh.harness().run(0.6f);
        EXPECT_EQ(fresh.shown(kSwitches + "light2"), any_order) << "any order: " << any_order;
        EXPECT_EQ(fresh.log().contains("..return.."), !any_order);
    }
}

TEST_F(ClickLockTest, WithoutTheClueSwitchesToggleButNoLightComes) {
    game.open_view(kSwitchView, /*clue_seen=*/false);
    flip({1, 4});
    EXPECT_TRUE(game.shown(kSwitches + "b1/glow"));
    EXPECT_FALSE(light(1));
}

TEST_F(ClickLockTest, SelfPuzzleNeedsNoClue) {
    lock().self_puzzle = true;
    game.open_view(kSwitchView, /*clue_seen=*/false);
    flip({1, 4});
    EXPECT_TRUE(light(1));
}

TEST_F(ClickLockTest, LeavingKeepsEarnedLightsAndTurnsSwitchesOff) {
    game.open_view(kSwitchView);
    flip({1, 4});
    // Half a pattern is left standing, with b2 on, to see what covering the view does to it.
    ASSERT_TRUE(game.harness().tap(kSwitches + "b2"));
    game.cover_with_inner_view(kSwitchView);
    EXPECT_FALSE(game.shown(kSwitches + "b2/glow")) << "reset even under an inner view";
    game.uncover(kSwitchView);
    game.leave_view(kSwitchView);
    game.open_view(kSwitchView);
    EXPECT_TRUE(light(1));
    // The second pattern alone opens the lock now, which works because the first light was kept.
    flip({2, 3});
    EXPECT_TRUE(game.solved(kSwitchView));
}

} // namespace
} // namespace puzzles::test
