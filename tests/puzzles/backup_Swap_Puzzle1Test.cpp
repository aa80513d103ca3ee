/*
 * Plays the swap board of view 20, where a tap selects a piece and a second tap on another piece
 * exchanges the two if the selected piece's cell lists the other's cell. The list is directed, so
 * the order of the taps matters, and the tests read it from main_arr to choose that order.
 * BoardPlayer does the tapping and reads each piece's cell from its Property, while the puzzle's
 * mclip1 and move show the selection and whether input is accepted. Waits after taps let the
 * exchange and its check finish before anything is asserted.
 */
#include "puzzles/backup_Swap_Puzzle1.hpp"

#include "PuzzleGame.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "support/BoardPlayer.hpp"
#include "support/BoardSearch.hpp"

namespace puzzles::test {
namespace {

constexpr int kView = 20;
constexpr int kPieces = backup_Swap_Puzzle1::total_objects;

class BackupSwapPuzzleTest : public ::testing::Test {
  protected:
    PuzzleGame game{"tile_swap.json"};
    // Keeps a reference to game, so game has to be declared before it and is destroyed after it.
    test_support::BoardPlayer board{game, kView};
    backup_Swap_Puzzle1& puzzle() {
        return game.component<backup_Swap_Puzzle1>("zoom_container/zoom20");
    }
    // Tells whether a piece on cell `from` may be exchanged with one on cell `to`. It reads one
    // direction only: lists(7, 1) is true while lists(1, 7) is false.
    static bool lists(int from, int to) {
        for (int c : backup_Swap_Puzzle1::main_arr()[static_cast<std::size_t>(from)])
            if (c == to)
                return true;
        return false;
    }
    // Exchanges the pieces on two neighbouring cells, selecting the one whose cell lists the
    // other's.
    void exchange_cells(int x, int y) {
        // Looks the pieces up by cell on each call, because earlier exchanges have moved them. The
        // caller must pass cells joined in at least one direction; otherwise the second branch
        // makes a refused exchange.
        const int a = board.piece_on(x, kPieces), b = board.piece_on(y, kPieces);
        if (lists(x, y))
            board.pair(a, b, 0.4f);
        else
            board.pair(b, a, 0.4f);
    }
};

TEST_F(BackupSwapPuzzleTest, ExchangesAlongTheGraphReachTheAnswer) {
    // The graph read both ways, since an exchange moves both pieces.
    std::vector<std::vector<int>> edges(kPieces + 1);
    // Cells count from 1, so entry 0 of edges stays empty.
    for (int c = 1; c <= kPieces; ++c)
        for (int d : backup_Swap_Puzzle1::main_arr()[static_cast<std::size_t>(c)]) {
            edges[static_cast<std::size_t>(c)].push_back(d);
            edges[static_cast<std::size_t>(d)].push_back(c);
        }
    // The leading 0 shifts the answer by one, so that target[k] is the cell piece k must reach, in
    // step with the cell numbering of edges.
    std::vector<int> target{0};
    target.insert(target.end(), puzzle().ans_arr.begin(), puzzle().ans_arr.end());
    const auto plan = test_support::exchanges_to(edges, target);
    // An empty plan would skip the loop below and leave the play-through untested.
    ASSERT_FALSE(plan.empty());

    game.open_view(kView);
    EXPECT_TRUE(game.shown("testing_mc")) << "the view reports to the test overlay";
    for (std::size_t i = 0; i < plan.size(); ++i) {
        // Checked before each exchange, so a win declared ahead of the full answer is pinned to
        // its step.
        EXPECT_FALSE(game.solved(kView)) << "solved early, before exchange " << i;
        exchange_cells(plan[i].first, plan[i].second);
    }
    for (int k = 1; k <= kPieces; ++k)
        EXPECT_EQ(board.cell(k), puzzle().ans_arr[static_cast<std::size_t>(k - 1)]) << k;
    EXPECT_TRUE(game.solved(kView));
    EXPECT_TRUE(game.saved().code_arr[kView]);
    EXPECT_TRUE(game.log().contains("sucesss"));
    EXPECT_TRUE(game.log().contains("cnt...12"));
    EXPECT_FALSE(puzzle().move) << "input stays off after the solve";
    game.harness().run(0.4f);
    EXPECT_FALSE(game.registry().zoom) << "open_fun closed the view";
}

TEST_F(BackupSwapPuzzleTest, OnlyTheSelectedPiecesListDecides) {
    game.open_view(kView);
    // Cell 1 lists only cell 2, while cell 7 lists cell 1.
    board.pair(1, 7, 0.4f);
    EXPECT_EQ(board.cell(1), 1);
    EXPECT_EQ(board.cell(7), 7);
    EXPECT_EQ(game.harness().app().vibrations, 1) << "a refused exchange shakes the view";
    EXPECT_EQ(puzzle().mclip1, nullptr) << "and drops the selection";
    EXPECT_TRUE(puzzle().move);
    // The same two pieces in the other order: piece 7 is now the selected one, and its cell lists
    // cell 1.
    board.pair(7, 1, 0.4f);
    EXPECT_EQ(board.cell(1), 7);
    EXPECT_EQ(board.cell(7), 1);
    // A Property's position stays the piece's starting place, so b1 must now rest where b7 began.
    EXPECT_EQ(board.node("b1").local_position(), board.property("b7").position);
    EXPECT_EQ(game.harness().app().vibrations, 1);
}

TEST_F(BackupSwapPuzzleTest, TappingTheSelectedPieceAgainChangesNothing) {
    game.open_view(kView);
    board.tap_piece(2);
    board.tap_piece(2);
    board.run(0.4f);
    // The second tap neither drops the selection nor counts as an exchange partner.
    EXPECT_EQ(puzzle().mclip1, board.node("b2").get());
    EXPECT_TRUE(puzzle().move);
    board.tap_piece(1); // still selected: cell 2 lists cell 1
    board.run(0.4f);
    EXPECT_EQ(board.cell(2), 1);
}

TEST_F(BackupSwapPuzzleTest, TheNeighbourDisplayTurnsThePiecesTheSelectionMayReach) {
    game.open_view(kView); // the fixture's Global has `testing` set
    board.tap_piece(5);    // cell 5 lists 4, 6, 7 and 12
    board.run(0.15f);      // three quarters of the first half turn
    // The first half turn takes 0.2 s, so at 0.15 s an angle beyond 90 shows the turn well under
    // way without relying on its exact course.
    for (int k : {4, 6, 7, 12})
        EXPECT_GT(board.node("b" + std::to_string(k)).local_euler().z, 90.0f) << k;
    for (int k : {1, 2, 3, 8, 9, 10, 11})
        EXPECT_EQ(board.node("b" + std::to_string(k)).local_euler().z, 0.0f) << k;
    // Now 0.75 s after the tap, which is time enough for the turn there and back.
    board.run(0.6f);
    EXPECT_NEAR(board.node("b4").local_euler().z, 0.0f, 0.01f) << "and back";
    board.tap("view"); // again, on demand
    board.run(0.15f);
    EXPECT_GT(board.node("b12").local_euler().z, 90.0f);
    EXPECT_EQ(board.node("b1").local_euler().z, 0.0f);
}

TEST_F(BackupSwapPuzzleTest, TheNeighbourDisplayLeavesNoTweensBehind) {
    game.open_view(kView);
    for (int selection = 0; selection < 3; ++selection) {
        board.tap_piece(5);
        board.tap_piece(5); // the selected piece again: the display runs once more on "view"
        // Restarts the display while the earlier one is still running, the case in which tweens
        // could pile up on the same pieces.
        board.tap("view");
        board.run(1.0f);
    }
    for (int k : {4, 6, 7, 12})
        EXPECT_EQ(game.game().tweens().count(board.node("b" + std::to_string(k))), 0) << k;
}

TEST_F(BackupSwapPuzzleTest, ViewWithNothingSelectedShowsNothing) {
    // Switched off before the view opens, since the fixture has it on and selecting a piece would
    // then start the display by itself.
    game.global().testing = false;
    game.open_view(kView);
    board.tap_piece(5);
    board.run(0.2f);
    EXPECT_EQ(board.node("b4").local_euler().z, 0.0f) << "no display unless testing";
    // Still selected after this tap, so the next one is tried from cell 5, whose list does not
    // hold cell 1.
    board.tap_piece(5);
    board.tap_piece(1); // refused: the selection is dropped
    board.tap("view");
    board.run(0.2f);
    for (int k = 1; k <= kPieces; ++k)
        EXPECT_EQ(board.node("b" + std::to_string(k)).local_euler().z, 0.0f) << k;
}

TEST_F(BackupSwapPuzzleTest, AnExchangeLeftHalfwayLeavesTheNextVisitAlone) {
    game.open_view(kView);
    // 0.1 s is too short for the exchange to finish, so its check is still pending when the view
    // is left.
    board.pair(5, 4, 0.1f); // cell 5 lists cell 4; the exchange is under way
    game.leave_view(kView);
    game.open_view(kView);
    board.tap_piece(1);
    // Together with the 0.1 s before leaving, this makes 0.4 s, the full wait the other tests give
    // an exchange.
    board.run(0.3f); // past the moment the left exchange would have been checked
    EXPECT_EQ(puzzle().mclip1, board.node("b1").get()) << "the new selection stands";
    board.tap_piece(2);
    board.run(0.4f);
    EXPECT_EQ(board.cell(1), 2);
    EXPECT_EQ(game.game().tweens().count(board.node("b1")), 0) << "no pulse left running";
}

TEST_F(BackupSwapPuzzleTest, LeavingResetsTheBoardButAnInnerViewKeepsIt) {
    game.open_view(kView);
    board.pair(2, 1, 0.4f);
    game.cover_with_inner_view(kView);
    game.uncover(kView);
    EXPECT_EQ(board.cell(2), 1);
    board.tap_piece(3); // selected and pulsing when the view is left
    game.leave_view(kView);
    for (int k = 1; k <= kPieces; ++k) {
        EXPECT_EQ(board.cell(k), k);
        EXPECT_EQ(board.node("b" + std::to_string(k)).local_position(),
                  board.property("b" + std::to_string(k)).position);
    }
    // The piece was left in mid-pulse, so the reset has to restore its scale as well as its place.
    EXPECT_EQ(board.node("b3").local_scale(), board.property("b3").scale);
    EXPECT_EQ(puzzle().mclip1, nullptr);
}

TEST_F(BackupSwapPuzzleTest, SkipIsOfferedAfterTenSecondsAndSolves) {
    game.watch_skip_notice();
    game.open_view(kView);
    game.harness().run(9.5f);
    EXPECT_FALSE(game.shown("zoom_container/skip"));
    // Brings the time in the view to 10.1 s, just past the ten-second mark.
    game.harness().run(0.6f);
    ASSERT_TRUE(game.shown("zoom_container/skip"));
    EXPECT_TRUE(game.skip_notice_shown()) << "with the skip notice";
    ASSERT_TRUE(game.harness().tap("zoom_container/skip"));
    game.harness().run(0.2f);
    EXPECT_TRUE(game.solved(kView));
    EXPECT_TRUE(game.saved().code_arr[kView]);
}

} // namespace
} // namespace puzzles::test
