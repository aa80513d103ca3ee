/*
 * Plays the five-slot symbol row of view 12 with simulated taps and checks the slots, the registry
 * and the log afterwards. Each test gets its own game built from the symbols fixture, opens the
 * view, sends symbols and advances the harness clock, so an expectation holds only for the amount
 * of time run before it. A slot's content is read from its Property, where 0 means empty, and
 * move_val names the slot that the next symbol goes to.
 */
#include "PuzzleGame.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "puzzles/Symbol_Arrange1.hpp"
#include "puzzles/frame/Property.hpp"

namespace puzzles::test {
namespace {

constexpr int kView = 12;
const std::string kBoard = "zoom_container/zoom12/";

class SymbolArrangeTest : public ::testing::Test {
  protected:
    PuzzleGame game{"symbols.json"};
    Symbol_Arrange1& puzzle() { return game.component<Symbol_Arrange1>("zoom_container/zoom12"); }
    // Taps the symbols in turn, each after the last one's move ended.
    void send(std::initializer_list<int> symbols) {
        for (int k : symbols) {
            // A failed assertion returns from send alone, so the calling test still runs its
            // remaining checks.
            ASSERT_TRUE(game.harness().tap(kBoard + "b" + std::to_string(k)));
            game.harness().run(1.1f);
        }
    }
    int slot_value(int j) {
        return game.component<Property>(kBoard + "bg/h" + std::to_string(j)).val;
    }
    bool picture(int j, int k) {
        return game.shown(kBoard + "bg/h" + std::to_string(j) + "/" + std::to_string(k));
    }
};

TEST_F(SymbolArrangeTest, RightRowSolvesAndOpensAfterTwoSeconds) {
    game.watch_skip_notice();
    game.open_view(kView);
    send({1, 2, 3, 4, 5});
    EXPECT_TRUE(game.solved(kView));
    EXPECT_TRUE(game.log().contains("Ans....1,2,3,4,5,"));
    EXPECT_FALSE(game.skip_notice_shown());
    EXPECT_FALSE(game.shown("testing_mc")) << "no report to the test overlay";
    // send has already run 1.1 s since the fifth tap, so the two zoom checks fall 2.6 s and 3.2 s
    // after it, on either side of the move plus the two-second delay.
    game.harness().run(1.5f);
    EXPECT_TRUE(game.registry().zoom);
    game.harness().run(0.6f);
    EXPECT_FALSE(game.registry().zoom);
}

TEST(SymbolArrangeRemovalTest, SolvingRemovesItem18OnlyAfterView15WasSolved) {
    for (bool view15_solved : {false, true}) {
        PuzzleGame game{"symbols.json"};
        game.registry().inv_arr = {18, 0, 0, 0};
        // Set before the view opens, so the solve finds view 15 in the wanted state.
        game.registry().code_arr[15] = view15_solved;
        game.open_view(kView);
        for (int k = 1; k <= 5; ++k) {
            ASSERT_TRUE(game.harness().tap(kBoard + "b" + std::to_string(k)));
            game.harness().run(1.1f);
        }
        game.harness().run(2);
        ASSERT_TRUE(game.solved(kView));
        const bool holds_18 = game.registry().inv_arr.front() == 18;
        EXPECT_EQ(holds_18, !view15_solved) << "view 15 solved: " << view15_solved;
        EXPECT_EQ(game.saved().inv_arr.front() == 18, !view15_solved);
    }
}

TEST_F(SymbolArrangeTest, WrongFifthSymbolShakesAndEmptiesTheRow) {
    game.open_view(kView);
    send({1, 2, 3, 4, 4});
    EXPECT_FALSE(game.solved(kView));
    EXPECT_TRUE(picture(5, 4)) << "a symbol may be sent more than once";
    // The wrong row is still on show when send returns; the reset comes within the next second.
    game.harness().run(1.0f);
    for (int j = 1; j <= 5; ++j)
        EXPECT_EQ(slot_value(j), 0);
    EXPECT_FALSE(picture(5, 4));
    send({1, 2, 3, 4, 5});
    EXPECT_TRUE(game.solved(kView));
}

TEST_F(SymbolArrangeTest, TapsWaitForTheMoveToEnd) {
    game.open_view(kView);
    ASSERT_TRUE(game.harness().tap(kBoard + "b1"));
    // The tap reports a hit although the puzzle drops it, so the slots must be read to see that it
    // had no effect.
    ASSERT_TRUE(game.harness().tap(kBoard + "b2")); // the first symbol is still moving
    game.harness().run(1.1f);
    EXPECT_EQ(slot_value(1), 1);
    EXPECT_EQ(slot_value(2), 0);
    EXPECT_EQ(puzzle().move_val, 2);
}

TEST_F(SymbolArrangeTest, LeavingMidMoveStartsTheNextVisitAtTheFirstSlot) {
    game.open_view(kView);
    ASSERT_TRUE(game.harness().tap(kBoard + "b1"));
    game.harness().run(0.5f); // the symbol is on its way
    game.leave_view(kView);
    game.open_view(kView);
    // Runs past the moment the abandoned move would have ended, so a late callback would show up
    // in the slots or in move_val.
    game.harness().run(1.0f);
    send({3});
    EXPECT_EQ(slot_value(1), 3);
    EXPECT_EQ(slot_value(2), 0);
    EXPECT_EQ(puzzle().move_val, 2);
}

TEST_F(SymbolArrangeTest, LeavingWhileAWrongRowShakesKeepsTheNextVisitsRow) {
    game.open_view(kView);
    send({1, 2, 3, 4, 4});
    game.leave_view(kView);
    game.open_view(kView);
    send({1});
    game.harness().run(1.0f); // past the shaken row's own reset
    EXPECT_EQ(slot_value(1), 1);
    EXPECT_EQ(puzzle().move_val, 2);
}

TEST_F(SymbolArrangeTest, LeavingEmptiesTheSlotsButAnInnerViewKeepsThem) {
    game.open_view(kView);
    send({1, 2, 3});
    // Covering the view is not leaving it: the third slot must survive this, while leave_view
    // below empties the row.
    game.cover_with_inner_view(kView);
    game.uncover(kView);
    EXPECT_EQ(slot_value(3), 3);
    game.leave_view(kView);
    for (int j = 1; j <= 3; ++j)
        EXPECT_EQ(slot_value(j), 0);
    EXPECT_EQ(puzzle().move_val, 1);
}

} // namespace
} // namespace puzzles::test
