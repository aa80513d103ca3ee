#include "puzzles/Swap_Move.hpp"

#include "PuzzleGame.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "support/BoardPlayer.hpp"

#include <algorithm>

namespace puzzles::test {
namespace {

constexpr int kView = 26;
constexpr int kPieces = Swap_Move::total_objects;

class SwapMoveTest : public ::testing::Test {
  protected:
    PuzzleGame game{"tile_swap.json"};
    test_support::BoardPlayer board{game, kView};
    Swap_Move& puzzle() { return game.component<Swap_Move>("zoom_container/zoom26"); }

    void turn(int button) {
        board.tap("btn" + std::to_string(button));
        board.run(0.6f);
    }
    // Exchanges the pieces on two partner cells: the one that is not "empty" is selected.
    void exchange_cells(int x, int y) {
        int a = board.piece_on(x, kPieces), b = board.piece_on(y, kPieces);
        if (board.property("b" + std::to_string(a)).id == "empty")
            std::swap(a, b);
        board.pair(a, b, 0.4f);
    }
};

// A shortest solution, 22 moves, found by a breadth-first search over the boards of eight
// numbered and four alike empty pieces (20 million of them: too many to search in a test).
// 1 to 4 turn a cycle; 28 and 612 exchange the pieces on cells 2 and 8, or 6 and 12.
TEST_F(SwapMoveTest, TheSolutionPlaysThroughToTheAnswer) {
    const std::vector<int> solution{1, 4,  3,   612, 3,  612, 2,  612, 2, 2, 3,
                                    3, 28, 612, 2,   28, 1,   28, 1,   2, 4, 28};
    game.open_view(kView);
    for (std::size_t i = 0; i < solution.size(); ++i) {
        ASSERT_FALSE(game.solved(kView)) << "solved before move " << i;
        ASSERT_TRUE(puzzle().move) << "input back before move " << i;
        const int m = solution[i];
        if (m == 28)
            exchange_cells(2, 8);
        else if (m == 612)
            exchange_cells(6, 12);
        else
            turn(m);
    }
    for (int k = 1; k <= Swap_Move::kCheckedPieces; ++k)
        EXPECT_EQ(board.cell(k), puzzle().ans_arr[static_cast<std::size_t>(k - 1)]) << k;
    EXPECT_EQ(game.harness().app().vibrations, 0) << "every move was allowed";
    EXPECT_TRUE(game.solved(kView));
    EXPECT_TRUE(game.log().contains("cnt...8"));
    EXPECT_TRUE(game.saved().code_arr[kView]);
}

TEST_F(SwapMoveTest, ATurnMovesFourPiecesOneStepAndFourTurnsComeBack) {
    game.open_view(kView);
    board.tap("btn4"); // cycle 3 -> 4 -> 10 -> 9 -> 3
    EXPECT_FALSE(puzzle().move);
    board.tap("btn1"); // refused while the turn runs
    board.run(0.6f);
    EXPECT_EQ(board.cell(3), 4);
    EXPECT_EQ(board.cell(4), 10);
    EXPECT_EQ(board.cell(10), 9);
    EXPECT_EQ(board.cell(9), 3);
    EXPECT_EQ(board.cell(1), 1) << "the second button did nothing";
    EXPECT_EQ(board.node("b9").local_position().xy(), board.property("b3").position.xy());
    EXPECT_TRUE(puzzle().move);
    for (int i = 0; i < 3; ++i)
        turn(4);
    for (int k = 1; k <= kPieces; ++k)
        EXPECT_EQ(board.cell(k), k);
}

TEST_F(SwapMoveTest, OnlyPiecesWithPartnersAreSelectedAndOnlyOntoEmptyOnes) {
    game.open_view(kView);
    board.tap_piece(1); // cell 1 has no partner cell
    board.run(0.1f);
    EXPECT_EQ(puzzle().mclip1, nullptr);
    EXPECT_EQ(game.harness().app().vibrations, 1);
    board.tap_piece(12); // an empty piece with nothing selected
    EXPECT_EQ(game.harness().app().vibrations, 2);
    board.pair(2, 8, 0.4f); // b8 is not an empty piece
    EXPECT_EQ(board.cell(2), 2);
    EXPECT_EQ(game.harness().app().vibrations, 3);
    EXPECT_EQ(puzzle().mclip1, nullptr);
    board.pair(6, 9, 0.4f); // empty, but cell 9 is not 6's partner
    EXPECT_EQ(board.cell(6), 6);
    board.pair(6, 12, 0.4f);
    EXPECT_EQ(board.cell(6), 12);
    EXPECT_EQ(board.cell(12), 6);
    EXPECT_EQ(game.harness().app().vibrations, 4);
}

TEST_F(SwapMoveTest, LeavingPutsEveryPieceBack) {
    game.open_view(kView);
    turn(2);
    board.pair(6, 12, 0.4f);
    game.leave_view(kView);
    for (int k = 1; k <= kPieces; ++k) {
        EXPECT_EQ(board.cell(k), k);
        EXPECT_EQ(board.node("b" + std::to_string(k)).local_position(),
                  board.property("b" + std::to_string(k)).position);
    }
    EXPECT_EQ(board.property("b9").id, "empty");
    EXPECT_EQ(board.property("b8").id, "");
}

} // namespace
} // namespace puzzles::test
