/*
 * Tests one puzzle class in three setups from the same scene: a board where two tapped pieces
 * change places, a sliding board where a tapped piece goes into the hole, and a token that stays
 * selected and is moved on. BoardPlayer taps the pieces and tells on which cell a piece stands.
 * The k-th number of answer is the cell piece k belongs on, and path_arr lists the neighbours of
 * the cells. The win test follows a move, and a right board also needs the clue to have been seen,
 * unless self_puzzle is set.
 */
#include "puzzles/Swap_All_in_One.hpp"

#include "PuzzleGame.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "support/BoardPlayer.hpp"

#include <algorithm>
#include <map>

namespace puzzles::test {
namespace {

constexpr int kExchangeView = 23;
constexpr int kSlidingView = 24;
constexpr int kTokenView = 25;

class SwapAllInOneTest : public ::testing::Test {
  protected:
    PuzzleGame game{"tile_swap.json"};
    Swap_All_in_One& puzzle(int view) {
        return game.component<Swap_All_in_One>("zoom_container/zoom" + std::to_string(view));
    }
    bool glow(test_support::BoardPlayer& board, int k) {
        return board.node("b" + std::to_string(k) + "/glow").active_self();
    }
};

// One row of the win test table. Pieces given the same id are interchangeable, except under "no"
// and "0". A check_value_only of 0 tests all nine pieces, 3 the first three. glowing names the
// pieces that light; the others must stay dark.
struct WinCase {
    const char* name;
    const char* answer;
    std::map<int, std::string> ids;
    int check_value_only;
    std::vector<std::pair<int, int>> exchanges;
    bool solved;
    std::vector<int> glowing;
};

// Any two pieces may change places here (path_available off), so each case says only what it
// exchanges; the start board is 1 .. 9 on cells 1 .. 9.
TEST_F(SwapAllInOneTest, WinTestKnowsGroupsIgnoredPiecesAndPartialChecks) {
    // With the answer 3,2,1,.. exchanging 1 and 2 puts b1 on 2 and b2 on 1 and leaves b3 on 3, so
    // none of the three is right. With 1,2,3,.. exchanging 1 and 3 misplaces both, and the board
    // counts as solved only if a shared group id covers them or "no" takes them out of the test.
    const std::vector<WinCase> cases{
        {"plain answer", "3,2,1,4,5,6,7,8,9", {}, 0, {{1, 3}}, true, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"three pieces wrong", "3,2,1,4,5,6,7,8,9", {}, 0, {{1, 2}}, false, {4, 5, 6, 7, 8, 9}},
        {"a group on each other's cells",
         "1,2,3,4,5,6,7,8,9",
         {{1, "t"}, {3, "t"}},
         0,
         {{1, 3}},
         true,
         {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"\"no\" stands anywhere and never glows",
         "1,2,3,4,5,6,7,8,9",
         {{1, "no"}, {3, "no"}},
         0,
         {{1, 3}},
         true,
         {2, 4, 5, 6, 7, 8, 9}},
        {"\"0\" is no group",
         "1,2,3,4,5,6,7,8,9",
         {{1, "0"}, {3, "0"}},
         0,
         {{1, 3}},
         false,
         {2, 4, 5, 6, 7, 8, 9}},
        {"only the first three are tested", "3,2,1,9,9,9,9,9,9", {}, 3, {{1, 3}}, true, {1, 2, 3}},
    };
    for (const WinCase& c : cases) {
        // Every row starts from a new game, so neither the board nor the solved state of the row
        // before carries over.
        PuzzleGame fresh{"tile_swap.json"};
        test_support::BoardPlayer board{fresh, kExchangeView};
        auto& p = fresh.component<Swap_All_in_One>("zoom_container/zoom23");
        p.answer = c.answer;
        p.path_available = false;
        p.check_value_only = c.check_value_only;
        fresh.open_view(kExchangeView);
        // The ids have to be in place before the first exchange, since the win test after a move
        // goes by them.
        for (const auto& [k, id] : c.ids)
            board.property("b" + std::to_string(k)).id = id;
        for (const auto& [a, b] : c.exchanges)
            board.pair(a, b, 0.5f);
        EXPECT_EQ(fresh.solved(kExchangeView), c.solved) << c.name;
        // Goes through all nine pieces, so a glow too many fails as well as a missing one.
        for (int k = 1; k <= 9; ++k) {
            const bool expected =
                std::find(c.glowing.begin(), c.glowing.end(), k) != c.glowing.end();
            EXPECT_EQ(board.node("b" + std::to_string(k) + "/glow").active_self(), expected)
                << c.name << ": glow of b" << k;
        }
    }
}

TEST_F(SwapAllInOneTest, GroupGlowsAreThoseOfThePiecesOnTheAnswerCells) {
    test_support::BoardPlayer board{game, kExchangeView};
    puzzle(kExchangeView).answer = "3,2,1,4,5,6,7,8,9";
    puzzle(kExchangeView).path_available = false;
    game.open_view(kExchangeView);
    board.property("b1").id = "t";
    board.property("b2").id = "t";
    board.pair(2, 3, 0.5f); // b2 now stands on piece 1's answer cell, b3 on piece 2's
    EXPECT_FALSE(game.solved(kExchangeView));
    EXPECT_TRUE(glow(board, 2)) << "piece 1 counts through b2, whose glow lights";
    EXPECT_FALSE(glow(board, 1));
    // Pieces 4 to 9 are right, which makes six, and piece 1 counts through b2 of its group. Piece
    // 2 has b3 on its cell and piece 3 has b1, neither of which can stand in for it.
    EXPECT_TRUE(game.log().contains("cnt...7"));
}

TEST_F(SwapAllInOneTest, WithoutTheClueARightBoardStaysOpenUntilTheClueIsSeen) {
    test_support::BoardPlayer board{game, kExchangeView};
    game.open_view(kExchangeView, /*clue_seen=*/false);
    // Makes b4 and b5 interchangeable, ready for the last exchange of this test.
    board.property("b4").id = "g";
    board.property("b5").id = "g";
    // b1 goes to 2 and then 3, b3 to 2 and then 1, and b2 to 1 and back to 2. Exchanging 1 and 3
    // directly would be refused, as their cells are not neighbours.
    board.pair(1, 2, 0.5f); // the answer 3,2,1,.. in three exchanges of neighbours
    board.pair(1, 3, 0.5f);
    board.pair(2, 3, 0.5f);
    ASSERT_EQ(board.cell(1), 3);
    ASSERT_EQ(board.cell(3), 1);
    EXPECT_FALSE(game.solved(kExchangeView));
    EXPECT_TRUE(game.log().contains(engine::LogLevel::Info, "Please Watch Hint....23"));
    EXPECT_FALSE(glow(board, 1)) << "no glow without the clue";
    EXPECT_TRUE(puzzle(kExchangeView).move);
    EXPECT_TRUE(game.registry().mouse_enabled);
    game.harness().run(10);
    EXPECT_FALSE(game.shown("zoom_container/skip")) << "no skip without the clue";

    // From here on the clue counts as seen, while the view stays open. The exchange below brings
    // on another win test, which now accepts the right board.
    game.registry().seen_arr[kExchangeView] = true;
    board.pair(4, 5, 0.5f); // interchangeable: the board stays right
    EXPECT_TRUE(game.solved(kExchangeView));
    EXPECT_TRUE(glow(board, 1));
}

TEST(SwapAllInOneAndroidTest, OpeningAsksForTheMidGameAdOnAndroidOnly) {
    // The platform goes in through the constructor, so the test builds its own games and does
    // without the fixture.
    for (auto platform : {platform::PlatformKind::Android, platform::PlatformKind::Desktop}) {
        PuzzleGame game{"tile_swap.json", platform};
        test_support::BoardPlayer board{game, kExchangeView};
        game.component<Swap_All_in_One>("zoom_container/zoom23").path_available = false;
        game.open_view(kExchangeView);
        board.pair(1, 3, 0.5f);
        // The view opens some time after the success, and the ad is asked for on opening, hence
        // the extra time.
        game.harness().run(0.4f);
        EXPECT_TRUE(game.solved(kExchangeView));
        EXPECT_EQ(game.log().contains("ita_mid_call"), platform == platform::PlatformKind::Android);
    }
}

TEST_F(SwapAllInOneTest, SelfPuzzleNeedsNoClueAndSolvingUnlocksAnotherHint) {
    test_support::BoardPlayer board{game, kExchangeView};
    puzzle(kExchangeView).self_puzzle = true;
    puzzle(kExchangeView).path_available = false;
    // An index into seen_arr: solving sets entry 40 there, besides the view's own entry in
    // code_arr.
    puzzle(kExchangeView).saw_another_hint = 40;
    game.open_view(kExchangeView, /*clue_seen=*/false);
    board.pair(1, 3, 0.5f);
    EXPECT_TRUE(game.solved(kExchangeView));
    EXPECT_TRUE(game.saved().code_arr[kExchangeView]);
    EXPECT_TRUE(game.saved().seen_arr[40]) << "the other hint is unlocked and saved";
}

TEST_F(SwapAllInOneTest, NeighbourListsRefuseFarPiecesAndMovesSpinAndLeaveATrail) {
    test_support::BoardPlayer board{game, kExchangeView};
    game.open_view(kExchangeView);
    board.pair(1, 3, 0.5f); // cell 1 lists 2 and 4
    EXPECT_EQ(board.cell(1), 1);
    EXPECT_EQ(game.harness().app().vibrations, 1);
    EXPECT_TRUE(puzzle(kExchangeView).move) << "the exchange board takes taps again at once";

    // Tapped one by one, not through pair, so that the board can be looked at in the middle of the
    // move: input is locked at the second tap, and 0.15 s later the pieces are still under way.
    board.tap_piece(1);
    board.tap_piece(2);
    EXPECT_FALSE(game.registry().mouse_enabled);
    board.run(0.15f);
    int ghosts = 0;
    // Trail copies are told by their name among the board's children; the same count is taken
    // again once the move is over.
    for (engine::NodeRef child : board.node("").children())
        ghosts += child->name() == "trail" ? 1 : 0;
    EXPECT_GT(ghosts, 0) << "a trail behind the moving piece";
    EXPECT_NE(board.node("b1").local_euler().z, 0.0f) << "move_with_rot spins the pieces";
    board.run(0.5f);
    EXPECT_EQ(board.cell(1), 2);
    EXPECT_NEAR(board.node("b1").local_euler().z, 0.0f, 0.01f) << "one whole turn";
    EXPECT_TRUE(game.registry().mouse_enabled);
    int left = 0;
    for (engine::NodeRef child : board.node("").children())
        left += child->name() == "trail" ? 1 : 0;
    EXPECT_EQ(left, 0) << "the trail copies destroy themselves";
}

TEST_F(SwapAllInOneTest, AnswerWithATrailingCommaIsRead) {
    puzzle(kExchangeView).answer = "3,1,2,";
    // Three numbers are enough only because three pieces are tested; otherwise an answer this
    // short is reported as an error, as in the bad text cases below.
    puzzle(kExchangeView).check_value_only = 3;
    game.open_view(kExchangeView);
    // The trailing comma must neither add a fourth entry nor count as a bad number.
    EXPECT_EQ(puzzle(kExchangeView).answer_arr, (std::vector<int>{3, 1, 2}));
    EXPECT_FALSE(game.log().contains(engine::LogLevel::Error, "answer"));
}

TEST_F(SwapAllInOneTest, SlidingBoardMovesOnePieceIntoTheHolePerTap) {
    test_support::BoardPlayer board{game, kSlidingView};
    game.open_view(kSlidingView);
    board.tap_piece(9); // the hole itself
    board.run(0.5f);
    EXPECT_EQ(board.cell(9), 9);
    board.tap_piece(1); // far from the hole in the corner
    EXPECT_EQ(game.harness().app().vibrations, 1);
    board.tap_piece(8); // within the 0.2 s pause
    board.run(0.1f);
    EXPECT_EQ(board.cell(8), 8) << "no taps during the pause after a refusal";
    // With the 0.1 s before, this makes 0.3 s since the refusal, past the 0.2 s pause, so the same
    // tap on b8 now works.
    board.run(0.2f);
    board.tap_piece(8);
    board.run(0.5f);
    EXPECT_EQ(board.cell(8), 9);
    // The hole is a piece like the others, b9, and changes places with the one that moves.
    EXPECT_EQ(board.cell(9), 8);
    EXPECT_TRUE(game.solved(kSlidingView));
}

TEST_F(SwapAllInOneTest, SlidingBoardKeepsItsHoleAfterLeaving) {
    test_support::BoardPlayer board{game, kSlidingView};
    // Replaces the scene's answer, which moving b8 into the hole would meet, as the test above
    // shows; here the board has to stay unsolved. The hole needs no number, so eight are given for
    // nine pieces.
    puzzle(kSlidingView).answer = "1,2,3,4,5,6,8,7";
    game.open_view(kSlidingView);
    board.tap_piece(8);
    board.run(0.5f);
    game.leave_view(kSlidingView);
    EXPECT_EQ(board.cell(8), 8);
    EXPECT_EQ(board.cell(9), 9);
    // On this board mclip2 is the hole's node, and it must still be b9 after the reset.
    EXPECT_EQ(puzzle(kSlidingView).mclip2, board.node("b9").get());
    game.open_view(kSlidingView);
    board.tap_piece(6); // cell 6 neighbours the hole on 9
    board.run(0.5f);
    EXPECT_EQ(board.cell(6), 9);
}

TEST_F(SwapAllInOneTest, TokenStaysSelectedAndARefusedMoveKeepsIt) {
    test_support::BoardPlayer board{game, kTokenView};
    game.open_view(kTokenView);
    board.pair(1, 4, 0.5f); // cell 1 lists 2 and 3 only
    EXPECT_EQ(board.cell(1), 1);
    // The refusal leaves b1 selected, so the tap on b3 moves it without another tap on b1.
    EXPECT_EQ(puzzle(kTokenView).mclip1, board.node("b1").get());
    EXPECT_EQ(game.harness().app().vibrations, 1);
    board.tap_piece(3);
    board.run(0.5f);
    EXPECT_EQ(board.cell(1), 3);
    board.tap_piece(4); // on at once, no second tap on the token
    board.run(0.5f);
    EXPECT_EQ(board.cell(1), 4);
    board.pair(2, 3, 0.5f); // b3 stands on cell 1 now; b4 on cell 3
    // b2 is on cell 1 by now, whose list holds cell 3, where b4 stands, so the two can change
    // places. That leaves pieces 1 to 4 on cells 4, 3, 2 and 1.
    board.tap_piece(2);
    board.tap_piece(4);
    board.run(0.5f);
    EXPECT_EQ(board.cell(2), 3);
    EXPECT_TRUE(game.solved(kTokenView));
}

// field is looked for in the lint problem, after the class name, and in the error log, so both
// reports have to name the same setting.
struct BadText {
    const char* what;
    std::vector<std::string> path_arr;
    const char* answer;
    const char* field;
};

TEST_F(SwapAllInOneTest, BadTextsAreReportedAndLeaveOnlyTheSkip) {
    // Entry i holds the neighbours of cell i + 1 on a board of 3 by 3: path_arr[4] is cell 5, with
    // 2, 4, 6 and 8.
    const std::vector<std::string> grid{"2,4",   "1,3,5", "2,6",   "1,5,7", "2,4,6,8",
                                        "3,5,9", "4,8",   "5,7,9", "6,8"};
    // Index 2 is cell 3, and its neighbour 12 is beyond the nine pieces.
    std::vector<std::string> far = grid;
    far[2] = "2,12";
    std::vector<std::string> empty_part = grid;
    empty_part[4] = "2,,6";
    const std::vector<BadText> cases{
        {"an answer that does not parse", grid, "3,x,1,4,5,6,7,8,9", "answer"},
        {"a short answer", grid, "3,2,1", "answer"},
        {"a neighbour list with an empty part", empty_part, "3,2,1,4,5,6,7,8,9", "path_arr[4]"},
        {"a neighbour beyond N", far, "3,2,1,4,5,6,7,8,9", "path_arr[2]"},
        {"more than 79 pieces", std::vector<std::string>(80, "1"), "1", "path_arr"},
    };
    for (const BadText& c : cases) {
        PuzzleGame fresh{"tile_swap.json"};
        test_support::BoardPlayer board{fresh, kExchangeView};
        auto& p = fresh.component<Swap_All_in_One>("zoom_container/zoom23");
        p.path_arr = c.path_arr;
        p.answer = c.answer;
        // Asked for before the view opens, so the linter finds the problem from the fields alone,
        // without the puzzle being played.
        const auto lint = p.lint_problems(); // what the scene linter reports for it
        const bool linted = std::any_of(lint.begin(), lint.end(), [&](const auto& problem) {
            return problem.field == std::string("Swap_All_in_One.") + c.field &&
                   problem.node_path.find("zoom23") != std::string::npos;
        });
        EXPECT_TRUE(linted) << c.what;
        fresh.open_view(kExchangeView);
        EXPECT_TRUE(fresh.log().contains(engine::LogLevel::Error, c.field)) << c.what;
        EXPECT_TRUE(fresh.log().contains(engine::LogLevel::Error, "zoom23")) << c.what;
        EXPECT_FALSE(p.solvable()) << c.what;
        // An exchange must not solve a board whose texts are bad, whatever cells the pieces end up
        // on.
        board.pair(1, 2, 0.5f);
        EXPECT_FALSE(fresh.solved(kExchangeView)) << c.what;
        // The skip is on offer after 10 s even though the board is not solvable, and tapping it
        // still solves the view, so the player is not stuck.
        fresh.harness().run(10);
        ASSERT_TRUE(fresh.harness().tap("zoom_container/skip")) << c.what;
        fresh.harness().run(0.2f);
        EXPECT_TRUE(fresh.solved(kExchangeView)) << c.what;
    }
}

} // namespace
} // namespace puzzles::test
