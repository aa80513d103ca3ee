/*
 * Plays a three by three board on which neighbouring numbers are exchanged until each row and
 * column adds up to fifteen. plan_for works out exchanges that lead to a wanted layout, and
 * BoardPlayer carries them out on the real puzzle. Plans speak of cells while the player selects
 * pieces, so the piece on a cell is looked up just before each exchange.
 */
#include "puzzles/Count_Equal_Swap.hpp"

#include "PuzzleGame.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "support/BoardPlayer.hpp"
#include "support/BoardSearch.hpp"

#include <array>

namespace puzzles::test {
namespace {

constexpr int kView = 21;
constexpr int kPieces = Count_Equal_Swap::total_objects;

// Exchanges of neighbours on the grid that make the numbers stand as `rows` reads.
std::vector<std::pair<int, int>> plan_for(const std::array<int, kPieces>& rows) {
    std::vector<std::vector<int>> edges(Count_Equal_Swap::main_arr().begin(),
                                        Count_Equal_Swap::main_arr().end());
    // Pieces and cells count from 1, so row 0 must offer no exchange to the search.
    edges[0].clear();
    std::vector<int> target(kPieces + 1, 0);
    // Turns the layout round, from the piece on each cell to the cell of each piece: when rows
    // begins 2, 7, piece 2 belongs on cell 1 and piece 7 on cell 2.
    for (int c = 1; c <= kPieces; ++c)
        target[static_cast<std::size_t>(rows[static_cast<std::size_t>(c - 1)])] = c;
    return test_support::exchanges_to(edges, target);
}

class CountEqualSwapTest : public ::testing::Test {
  protected:
    PuzzleGame game{"tile_swap.json"};
    test_support::BoardPlayer board{game, kView};
    Count_Equal_Swap& puzzle() { return game.component<Count_Equal_Swap>("zoom_container/zoom21"); }
    void arrange(const std::array<int, kPieces>& rows) {
        for (const auto& [x, y] : plan_for(rows))
            board.pair(board.piece_on(x, kPieces), board.piece_on(y, kPieces), 0.4f);
    }
};

TEST_F(CountEqualSwapTest, RowsAndColumnsOfFifteenSolveWhateverTheDiagonals) {
    // Both have rows and columns of 15, such as 1+5+9 and 1+6+8 in the second, whose main diagonal
    // is only 1+7+4 = 12.
    const std::array<std::array<int, kPieces>, 2> squares{{
        {2, 7, 6, 9, 5, 1, 4, 3, 8}, // a magic square
        {1, 5, 9, 6, 7, 2, 8, 3, 4}, // diagonals 12 and 18
    }};
    for (const auto& rows : squares) {
        PuzzleGame fresh{"tile_swap.json"};
        test_support::BoardPlayer on{fresh, kView};
        fresh.open_view(kView);
        const auto plan = plan_for(rows);
        for (std::size_t i = 0; i < plan.size(); ++i) {
            const auto [x, y] = plan[i];
            on.pair(on.piece_on(x, kPieces), on.piece_on(y, kPieces), 0.4f);
            // Solved must turn true at the last exchange and not at an arrangement on the way.
            EXPECT_EQ(fresh.solved(kView), i + 1 == plan.size()) << "after exchange " << i;
        }
        for (int c = 1; c <= kPieces; ++c)
            EXPECT_EQ(on.piece_on(c, kPieces), rows[static_cast<std::size_t>(c - 1)]);
        EXPECT_TRUE(fresh.saved().code_arr[kView]);
    }
}

TEST_F(CountEqualSwapTest, TheStartIsNotSolvedAndAnExchangeBackRestoresIt) {
    game.open_view(kView);
    board.pair(1, 2, 0.4f);
    // pair names pieces, not cells, so the same call undoes the first one.
    board.pair(1, 2, 0.4f);
    EXPECT_EQ(board.cell(1), 1);
    EXPECT_EQ(board.cell(2), 2);
    EXPECT_FALSE(game.solved(kView));
    EXPECT_TRUE(puzzle().move);
    EXPECT_EQ(puzzle().cnt_arr, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(CountEqualSwapTest, APieceOffTheEdgeIsRefused) {
    game.open_view(kView);
    board.pair(1, 5, 0.4f); // diagonal neighbours
    EXPECT_EQ(board.cell(1), 1);
    EXPECT_EQ(board.cell(5), 5);
    EXPECT_EQ(game.harness().app().vibrations, 1);
    // The refused exchange must also drop the selection, or the next pair would start with piece 1
    // still held.
    EXPECT_EQ(puzzle().mclip1, nullptr);
    board.pair(5, 2, 0.4f);
    EXPECT_EQ(board.cell(5), 2);
}

TEST_F(CountEqualSwapTest, ArrangingThenLeavingPutsTheNumbersBack) {
    game.open_view(kView);
    // Only 1 and 2 change places; the top row still adds up to 6, so the board stays unsolved and
    // leaving resets it.
    arrange({2, 1, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(board.cell(1), 2);
    game.leave_view(kView);
    for (int k = 1; k <= kPieces; ++k)
        EXPECT_EQ(board.cell(k), k);
    EXPECT_EQ(board.property("b4").pro, 4) << "the printed numbers stay";
}

} // namespace
} // namespace puzzles::test
