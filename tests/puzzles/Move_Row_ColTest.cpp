/*
 * Checks the sliding block board against a small model of its rules written here. The model is
 * searched for the shortest solution, and that plan is then played on the real puzzle with block
 * positions compared after each slide. The model and the puzzle share the layout tables and steps
 * of Move_Row_Col but not the movement code, so a difference points to a changed rule in one of
 * them. The other tests cover arrows, resets, input during a slide, and the skip.
 */
#include "puzzles/Move_Row_Col.hpp"

#include "PuzzleGame.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "support/BoardPlayer.hpp"
#include "support/BoardSearch.hpp"

#include <array>

namespace puzzles::test {
namespace {

constexpr int kView = 30;
constexpr int kCells = Move_Row_Col::total_boxes;
constexpr int kBlocks = Move_Row_Col::total_objects;

// The board's rules on a plain model: each cell is 'e' (free), 'n' (pass-through), 'w'
// (wall) or the digit of the block standing on it.
using Board = std::array<char, kCells + 1>;

// Cells count from 1 while col_arr counts from 0, hence n - 1; entry 0 of the board stays unused.
// Blocks are written last because they replace the kind of the cell they stand on.
Board start_board() {
    Board b{};
    for (int n = 1; n <= kCells; ++n) {
        const int kind = Move_Row_Col::col_arr[static_cast<std::size_t>(n - 1)];
        b[static_cast<std::size_t>(n)] = kind == -1 ? 'n' : kind == 0 ? 'w' : 'e';
    }
    for (int k = 1; k <= kBlocks; ++k)
        b[static_cast<std::size_t>(Move_Row_Col::b_pos_arr[static_cast<std::size_t>(k)])] =
            static_cast<char>('0' + k);
    return b;
}

bool exists(int n) {
    return n >= 1 && n <= kCells;
}
// A sideways step must stay in its row of seven: from 7 to 8 the row goes from 6/7 = 0 to 7/7 = 1,
// so it is refused. Up and down steps compare the column, and from 1 to 8 both give 0.
bool in_line(int n, int from, int step) {
    if (!exists(n))
        return false;
    return (step == 1 || step == -1) ? (n - 1) / 7 == (from - 1) / 7
                                     : (n - 1) % 7 == (from - 1) % 7;
}
// Answers 'x' off the board, which equals no cell kind, so callers can look ahead without testing
// the range first.
char at(const Board& b, int n) {
    return exists(n) ? b[static_cast<std::size_t>(n)] : 'x';
}

int cell_of_block(const Board& b, int k) {
    for (int n = 1; n <= kCells; ++n)
        if (b[static_cast<std::size_t>(n)] == '0' + k)
            return n;
    return 0;
}

// The arrow of direction `step` shows, and where the block then comes to rest (0: nowhere).
int landing(const Board& b, int from, int step) {
    const int next = from + step;
    // The arrow needs a free neighbour, or a pass-through neighbour with a free cell right behind
    // it.
    const bool shown = in_line(next, from, step) &&
                       (at(b, next) == 'e' || (at(b, next) == 'n' && at(b, next + step) == 'e'));
    if (!shown)
        return 0;
    int land = 0;
    // Walks on over free and pass-through cells and remembers the last one reached. Block 1 going
    // down from cell 1 passes 8, 15 and 22, reaches 29 and ends there because 36 is a wall.
    for (int c = next; in_line(c, from, step) && (at(b, c) == 'e' || at(b, c) == 'n'); c += step) {
        land = c;
        // Stops in front of a pass-through cell when the cell behind it is not free, so that the
        // block does not come to rest on the pass-through cell.
        if (at(b, c + step) == 'n' && exists(c + 2 * step) && at(b, c + 2 * step) != 'e')
            break;
    }
    return land;
}

// Gives each possible slide with the board it leads to, in the form the search expects. A move is
// coded as block times ten plus direction, so 14 is block 1 going down.
std::vector<std::pair<int, Board>> slides(const Board& b) {
    std::vector<std::pair<int, Board>> next;
    for (int k = 1; k <= kBlocks; ++k)
        for (int d = 1; d <= 4; ++d) {
            const int from = cell_of_block(b, k);
            const int to = landing(b, from, Move_Row_Col::kSteps[static_cast<std::size_t>(d)]);
            if (to == 0)
                continue;
            Board moved = b;
            // The cell left behind becomes free, just as the puzzle marks h1 "empty" once b1 has
            // gone.
            moved[static_cast<std::size_t>(from)] = 'e';
            moved[static_cast<std::size_t>(to)] = static_cast<char>('0' + k);
            next.emplace_back(k * 10 + d, moved);
        }
    return next;
}

bool all_home(const Board& b) {
    for (int k = 1; k <= kBlocks; ++k)
        if (cell_of_block(b, k) != Move_Row_Col::ans_pos_arr[static_cast<std::size_t>(k)])
            return false;
    return true;
}

class MoveRowColTest : public ::testing::Test {
  protected:
    PuzzleGame game{"grid_boards.json"};
    test_support::BoardPlayer board{game, kView};
    Move_Row_Col& puzzle() { return game.component<Move_Row_Col>("zoom_container/zoom30"); }
    int block_cell(int k) { return board.property("b" + std::to_string(k)).pos; }
    // The arrows appear only after the block is tapped, so the order matters. The 0.6 s let the
    // slide finish, since taps are ignored while a block moves.
    void slide(int k, int d) {
        board.tap_piece(k);
        board.tap("arrow_mc/btn" + std::to_string(d));
        board.run(0.6f);
    }
    std::vector<int> arrows_shown() {
        std::vector<int> shown;
        for (int d = 1; d <= 4; ++d)
            if (board.node("arrow_mc/btn" + std::to_string(d)).active_self())
                shown.push_back(d);
        return shown;
    }
};

TEST_F(MoveRowColTest, ShortestSolutionTakes22SlidesAndPlaysThrough) {
    const auto plan = test_support::shortest_solution(start_board(), slides, all_home);
    ASSERT_TRUE(plan.has_value());
    EXPECT_EQ(plan->size(), 22u);

    game.open_view(kView);
    Board model = start_board();
    for (std::size_t i = 0; i < plan->size(); ++i) {
        // The plan is a shortest one, so being solved before its last slide would mean that puzzle
        // and model disagree.
        ASSERT_FALSE(game.solved(kView)) << "before slide " << i;
        const int m = (*plan)[i];
        slide(m / 10, m % 10);
        // The list is built once from the old model before the loop starts, so assigning to model
        // inside it is harmless. Each code occurs at most once in the list.
        for (const auto& [move, next] : slides(model))
            if (move == m)
                model = next;
        for (int k = 1; k <= kBlocks; ++k)
            ASSERT_EQ(block_cell(k), cell_of_block(model, k)) << "slide " << i << ", block " << k;
    }
    EXPECT_TRUE(game.solved(kView));
    EXPECT_TRUE(game.saved().code_arr[kView]);
    for (int k = 1; k <= kBlocks; ++k)
        EXPECT_TRUE(board.node("b" + std::to_string(k) + "/glow").active_self());
    // The view closes a short while after the solution, not together with it.
    game.harness().run(0.4f);
    EXPECT_FALSE(game.registry().zoom);
}

TEST_F(MoveRowColTest, ArrowsShowOnlyTheOpenDirections) {
    struct Case {
        int block;
        std::vector<int> arrows;
    };
    // b1 on cell 1: below it a pass-through cell with a free cell behind. b3 on cell 3: a
    // wall below, and to the right a pass-through cell with b4 behind it.
    const std::vector<Case> cases{{1, {4}}, {2, {}}, {3, {}}, {4, {4}}};
    game.open_view(kView);
    for (const Case& c : cases) {
        board.tap_piece(c.block);
        board.run(0.1f);
        EXPECT_TRUE(board.node("arrow_mc").active_self());
        EXPECT_EQ(arrows_shown(), c.arrows) << "block " << c.block;
        // The cross of arrows is moved onto the tapped block rather than shown at a fixed place.
        EXPECT_EQ(board.node("arrow_mc").local_position(),
                  board.node("b" + std::to_string(c.block)).local_position());
    }
}

TEST_F(MoveRowColTest, ABlockSlidesOverPassThroughCellsAndStopsBeforeAWall) {
    game.open_view(kView);
    slide(1, 4); // down column 1: 8 and 22 pass through, 36 is a wall
    EXPECT_EQ(block_cell(1), 29);
    EXPECT_EQ(board.node("b1").local_position(), board.node("h29").local_position());
    // The cells carry the occupancy that later slides depend on, so the old cell must be freed and
    // the new one must bear the block's number.
    EXPECT_EQ(board.property("h1").id, "empty");
    EXPECT_EQ(board.property("h29").id, "1");
    EXPECT_FALSE(board.node("arrow_mc").active_self());
    slide(1, 2); // right along row 5, over the pass-through cells 32 and 34
    EXPECT_EQ(block_cell(1), 35);
    // Cells 29 to 35 form row index 4, as (35 - 1) / 7 = 4; cell 36 would already be index 5.
    EXPECT_EQ((block_cell(1) - 1) / 7, 4) << "row moves never wrap into the next row";
}

TEST_F(MoveRowColTest, LeavingResetsTheBlocksButAnInnerViewKeepsThem) {
    game.open_view(kView);
    slide(1, 4);
    game.cover_with_inner_view(kView);
    game.uncover(kView);
    EXPECT_EQ(block_cell(1), 29);
    game.leave_view(kView);
    const std::array<int, kBlocks> start{1, 2, 3, 5};
    for (int k = 1; k <= kBlocks; ++k) {
        EXPECT_EQ(block_cell(k), start[static_cast<std::size_t>(k - 1)]);
        EXPECT_EQ(board.node("b" + std::to_string(k)).local_position(),
                  board.property("b" + std::to_string(k)).position);
    }
    // Resetting must restore the cell marks along with the blocks: 29 is free again, 1 holds block
    // 1, and 8, which the block slid over, is still a pass-through cell.
    EXPECT_EQ(board.property("h29").id, "empty");
    EXPECT_EQ(board.property("h1").id, "1");
    EXPECT_EQ(board.property("h8").id, "no");
}

TEST_F(MoveRowColTest, TapsWaitForTheSlideToEnd) {
    game.open_view(kView);
    board.tap_piece(1);
    board.tap("arrow_mc/btn4");
    // 0.25 s falls in the middle of the slide; the 0.35 s further on complete the 0.6 s after
    // which taps count again.
    board.run(0.25f);
    board.tap_piece(2);
    EXPECT_FALSE(board.node("arrow_mc").active_self()) << "no cross on a moving board";
    board.run(0.35f);
    board.tap_piece(2);
    EXPECT_TRUE(board.node("arrow_mc").active_self());
    EXPECT_EQ(puzzle().clip_pos, 2);
}

TEST_F(MoveRowColTest, ASlideLeftHalfwayGivesInputBackOnReentry) {
    game.open_view(kView);
    board.tap_piece(1);
    board.tap("arrow_mc/btn4");
    // Leaving now interrupts the slide, so its normal end cannot be relied on to give input back;
    // re-entry must find the board unlocked.
    board.run(0.2f);
    game.leave_view(kView);
    game.open_view(kView);
    board.tap_piece(2);
    EXPECT_TRUE(board.node("arrow_mc").active_self());
    EXPECT_EQ(block_cell(1), 1) << "the block is back on its start cell";
}

TEST_F(MoveRowColTest, GlowsGoOutWhenTheBoardResets) {
    game.open_view(kView);
    // Setting the position directly avoids a long series of slides. check_fun lights the glow of a
    // block on its target even though the others are not home.
    board.property("b4").pos = Move_Row_Col::ans_pos_arr[4]; // block 4 on its target
    puzzle().check_fun();
    ASSERT_TRUE(board.node("b4/glow").active_self());
    game.leave_view(kView);
    EXPECT_FALSE(board.node("b4/glow").active_self());
}

TEST_F(MoveRowColTest, SkipSolvesWhereverTheBlocksStand) {
    game.open_view(kView);
    // The skip button needs about ten seconds in the view before it appears.
    game.harness().run(10.1f);
    ASSERT_TRUE(game.shown("zoom_container/skip"));
    ASSERT_TRUE(game.harness().tap("zoom_container/skip"));
    game.harness().run(0.2f);
    EXPECT_TRUE(game.solved(kView));
}

} // namespace
} // namespace puzzles::test
