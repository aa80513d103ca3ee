/*
 * Plays the board of view 22, where two tokens, pieces 1 and 2, trade places with two empty spots,
 * pieces 3 and 4, along the links in main_arr. A move is a tap on a token followed by a tap on a
 * spot, and the token stays selected afterwards, so the tests look at mclip1 before tapping it
 * again. A breadth of cases covers the shortest solution, the arrangements that count as equal to
 * it, the selection pulse and the reset on leaving.
 */
#include "puzzles/backup_swap_empty1.hpp"

#include "PuzzleGame.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "support/BoardPlayer.hpp"
#include "support/BoardSearch.hpp"

namespace puzzles::test {
namespace {

constexpr int kView = 22;
constexpr int kPieces = backup_swap_empty1::total_objects;

class BackupSwapEmptyTest : public ::testing::Test {
  protected:
    PuzzleGame game{"tile_swap.json"};
    test_support::BoardPlayer board{game, kView};
    backup_swap_empty1& puzzle() {
        return game.component<backup_swap_empty1>("zoom_container/zoom22");
    }
};

// The cells of pieces 1 .. 4 (entry k - 1).
using Cells = std::vector<int>;

// Lists the moves open from one arrangement for the search. A spot can be entered when the token's
// cell lists the spot's cell, and the two then swap cells. Each move is coded as token * 10 +
// spot, so 13 sends token 1 to spot 3; this works because piece numbers have one digit.
std::vector<std::pair<int, Cells>> token_moves(const Cells& cells) {
    std::vector<std::pair<int, Cells>> next;
    for (int token = 1; token <= backup_swap_empty1::kTokens; ++token)
        for (int spot = backup_swap_empty1::kTokens + 1; spot <= kPieces; ++spot) {
            const int from = cells[static_cast<std::size_t>(token - 1)];
            const int to = cells[static_cast<std::size_t>(spot - 1)];
            for (int c : backup_swap_empty1::main_arr()[static_cast<std::size_t>(from)])
                if (c == to) {
                    Cells moved = cells;
                    std::swap(moved[static_cast<std::size_t>(token - 1)],
                              moved[static_cast<std::size_t>(spot - 1)]);
                    next.emplace_back(token * 10 + spot, moved);
                }
        }
    return next;
}

TEST_F(BackupSwapEmptyTest, TheAnswerIsReachedByTwoTokenMoves) {
    const Cells answer = puzzle().ans_arr;
    const auto plan = test_support::shortest_solution(Cells{1, 2, 3, 4}, token_moves,
                                                      [&](const Cells& c) { return c == answer; });
    ASSERT_TRUE(plan.has_value());
    EXPECT_EQ(plan->size(), 2u);

    game.open_view(kView);
    for (int move : *plan) {
        const int token = move / 10, spot = move % 10;
        // Taps the token only if it is not the selected one, as it may still be selected from its
        // previous move.
        if (puzzle().mclip1 != board.node("b" + std::to_string(token)).get())
            board.tap_piece(token);
        board.tap_piece(spot);
        board.run(0.6f);
    }
    EXPECT_TRUE(game.solved(kView));
    EXPECT_TRUE(game.log().contains("ans...3,4,1,2,"));
    EXPECT_TRUE(game.saved().code_arr[kView]);
}

TEST(BackupSwapEmptyAlikeTest, PebblesOrSpotsOnEachOthersCellsStillSolve) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> moves; // (token, empty spot)
    };
    // In the first case token 1 ends on cell 4 and token 2 on cell 3, with the spots on 2 and 1.
    // In the second, token 1 goes to 4 and then 3, and token 2 follows to 4: the tokens match the
    // answer 3,4,1,2, but spots 3 and 4 end on cells 2 and 1.
    for (const Case& c : {Case{"pebbles and spots swapped", {{1, 4}, {2, 3}}},
                          Case{"only the spots swapped", {{1, 4}, {1, 3}, {2, 3}}}}) {
        PuzzleGame game{"tile_swap.json"};
        test_support::BoardPlayer board{game, kView};
        auto& puzzle = game.component<backup_swap_empty1>("zoom_container/zoom22");
        game.open_view(kView);
        for (const auto& [token, spot] : c.moves) {
            if (puzzle.mclip1 != board.node("b" + std::to_string(token)).get())
                board.tap_piece(token);
            board.tap_piece(spot);
            board.run(0.6f);
        }
        // The sum 3 means pieces 1 and 2 hold cells 3 and 4 in either order.
        EXPECT_EQ(board.piece_on(3, kPieces) + board.piece_on(4, kPieces), 3) << c.what;
        EXPECT_TRUE(game.solved(kView)) << c.what;
    }
}

TEST_F(BackupSwapEmptyTest, AMovedTokenStaysSelectedAndMovesOnAtOnce) {
    game.open_view(kView);
    board.pair(1, 3, 0.6f);
    EXPECT_EQ(board.cell(1), 3);
    EXPECT_EQ(puzzle().mclip1, board.node("b1").get());
    EXPECT_EQ(puzzle().mclip2, nullptr);
    // Token 1 stands on cell 3 by now, so this swap leaves spot 4 on cell 3 and not on cell 1.
    board.tap_piece(4); // no second tap on the token
    board.run(0.6f);
    EXPECT_EQ(board.cell(1), 4);
    EXPECT_EQ(board.cell(4), 3);
}

TEST_F(BackupSwapEmptyTest, SelectingTheOtherTokenStopsTheFirstPulse) {
    game.open_view(kView);
    board.tap_piece(1);
    board.run(0.25f); // half way up the pulse
    // Confirms that the pulse has changed the scale; otherwise the check that it is restored would
    // prove nothing.
    ASSERT_NE(board.node("b1").local_scale(), board.property("b1").scale);
    board.tap_piece(2);
    board.run(0.3f);
    EXPECT_EQ(board.node("b1").local_scale(), board.property("b1").scale);
    EXPECT_NE(board.node("b2").local_scale(), board.property("b2").scale);
    EXPECT_EQ(puzzle().mclip1, board.node("b2").get());
}

TEST_F(BackupSwapEmptyTest, EmptySpotsAloneAndTokensOnTokensDoNothing) {
    game.open_view(kView);
    board.tap_piece(3); // an empty spot with no token selected
    board.run(0.6f);
    EXPECT_EQ(puzzle().mclip1, nullptr);
    // Token 1 is selected first and then replaced by token 2, with neither changing cells.
    board.pair(1, 2, 0.6f); // a token onto a token: the second is selected instead
    EXPECT_EQ(board.cell(1), 1);
    EXPECT_EQ(board.cell(2), 2);
    EXPECT_EQ(puzzle().mclip1, board.node("b2").get());
    // Unlike a refused exchange on the board of view 20, these taps do not shake the view.
    EXPECT_EQ(game.harness().app().vibrations, 0);
}

TEST_F(BackupSwapEmptyTest, LeavingResetsEveryPieceAndTheSelection) {
    game.open_view(kView);
    board.pair(2, 4, 0.6f);
    game.leave_view(kView);
    for (int k = 1; k <= kPieces; ++k)
        EXPECT_EQ(board.cell(k), k);
    EXPECT_EQ(puzzle().mclip1, nullptr);
    // The reset puts cells and selection back but must leave pro alone, which is 1 on a token and
    // 0 on an empty spot.
    EXPECT_EQ(board.property("b1").pro, 1) << "the roles stay";
    EXPECT_EQ(board.property("b3").pro, 0);
}

} // namespace
} // namespace puzzles::test
