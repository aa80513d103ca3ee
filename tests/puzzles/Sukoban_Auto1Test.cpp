/*
 * Solves a box-pushing level twice: first on a plain model, searched for its shortest solution,
 * then on the real board with the moves found. Both use the same level_arr and number the cells
 * from 1, row by row, and the search labels its moves with the arrow button numbers, so a plan can
 * be played back as it stands. Further tests cover building the board, walls, held keys, leaving
 * and the clue. They depend on the level's start: figure on 18, boxes on 20 and 23, free goal on
 * 22.
 */
#include "puzzles/Sukoban_Auto1.hpp"

#include "PuzzleGame.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "support/BoardPlayer.hpp"
#include "support/BoardSearch.hpp"

#include <algorithm>
#include <tuple>

namespace puzzles::test {
namespace {

constexpr int kView = 31;
constexpr int kRow = 8;
constexpr int kCells = static_cast<int>(Sukoban_Auto1::level_arr.size());

// The level on a plain model: the figure's cell and the boxes' cells.
struct Level {
    int man = 0;
    // Kept sorted, so that boards with the same occupied cells compare equal whichever box stands
    // where.
    std::vector<int> boxes;
    friend bool operator<(const Level& a, const Level& b) {
        return std::tie(a.man, a.boxes) < std::tie(b.man, b.boxes);
    }
    friend bool operator==(const Level& a, const Level& b) = default;
};

// n counts from 1 and must lie in 1..kCells, as nothing is checked here; steps asks in_line first
// for that reason.
int code(int n) {
    return Sukoban_Auto1::level_arr[static_cast<std::size_t>(n - 1)];
}
// Keeps a step from wrapping round the board's edge: from 16 a step of 1 gives 17, but (17-1)/8 is
// 2 and (16-1)/8 is 1, so it is refused. The range check is needed as well, because (0-1)/8 is 0
// in C++ and cell 0 would pass as being in the row of cell 1.
bool in_line(int n, int from, int step) {
    if (n < 1 || n > kCells)
        return false;
    return (step == 1 || step == -1) ? (n - 1) / kRow == (from - 1) / kRow
                                     : (n - 1) % kRow == (from - 1) % kRow;
}
// Judges a cell by its code in the level alone. Codes 2, 3 and 6 count, since the box or figure
// that starts there can move away; where the boxes are now is checked in steps.
bool floor(int n) {
    return code(n) == 0 || code(n) == 2 || code(n) == 3 || code(n) == 5 || code(n) == 6;
}

std::vector<std::pair<int, Level>> steps(const Level& l) {
    std::vector<std::pair<int, Level>> next;
    // Index 0 is a filler, so that d is the button number: 1 left, 2 right, 3 up, 4 down.
    const int dirs[] = {0, -1, 1, -kRow, kRow};
    for (int d = 1; d <= 4; ++d) {
        const int s = dirs[d], to = l.man + s;
        if (!in_line(to, l.man, s) || !floor(to))
            continue;
        Level moved = l;
        auto box = std::find(moved.boxes.begin(), moved.boxes.end(), to);
        if (box != moved.boxes.end()) {
            // A box moves only if the cell behind it is in line, is floor and holds no other box.
            // With the figure on 19 and a box on 20, a step right needs 21 free.
            const int behind = to + s;
            if (!in_line(behind, l.man, s) || !floor(behind) ||
                std::count(moved.boxes.begin(), moved.boxes.end(), behind))
                continue;
            *box = behind;
            std::sort(moved.boxes.begin(), moved.boxes.end());
        }
        moved.man = to;
        next.emplace_back(d, moved);
    }
    return next;
}

class SukobanTest : public ::testing::Test {
  protected:
    PuzzleGame game{"grid_boards.json"};
    test_support::BoardPlayer board{game, kView};
    Sukoban_Auto1& puzzle() { return game.component<Sukoban_Auto1>("zoom_container/zoom31"); }
    void step(int d) {
        board.tap("arrow_mc/btn" + std::to_string(d));
        board.run(0.35f);
    }
    int man() { return board.property("man_mc").pos; }
    int box_cell(int k) { return board.property("box" + std::to_string(k)).pos; }
    bool glow(int k) { return board.node("box" + std::to_string(k) + "/glow").active_self(); }
};

TEST_F(SukobanTest, TheLevelIsSolvedByThreeStepsRight) {
    Level start;
    // Going through the cells in rising order leaves the boxes already sorted: 20, then 23.
    for (int n = 1; n <= kCells; ++n) {
        if (code(n) == 3)
            start.man = n;
        if (code(n) == 2 || code(n) == 6)
            start.boxes.push_back(n);
    }
    const auto plan = test_support::shortest_solution(start, steps, [](const Level& l) {
        return std::all_of(l.boxes.begin(), l.boxes.end(),
                           [](int b) { return code(b) == 5 || code(b) == 6; });
    });
    ASSERT_TRUE(plan.has_value());
    // 18 to 19 is a plain step; the next two push the box from 20 to 21 and on to 22.
    EXPECT_EQ(*plan, (std::vector<int>{2, 2, 2}));

    game.open_view(kView);
    EXPECT_TRUE(game.shown("testing_mc"));
    EXPECT_EQ(puzzle().box_cnt, 2);
    EXPECT_TRUE(glow(2)) << "the box on a goal counts from the start";
    EXPECT_TRUE(board.node("arrow_alert").active_self());
    for (std::size_t i = 0; i < plan->size(); ++i) {
        // Checked before each step, so a success that comes too early fails as well.
        EXPECT_FALSE(game.solved(kView));
        step((*plan)[i]);
    }
    EXPECT_FALSE(board.node("arrow_alert").active_self());
    EXPECT_EQ(man(), 21);
    EXPECT_EQ(box_cell(1), 22);
    EXPECT_TRUE(game.solved(kView));
    EXPECT_TRUE(glow(1));
    EXPECT_TRUE(game.saved().code_arr[kView]);
}

TEST_F(SukobanTest, TheBoardIsClonedFromTheTemplates) {
    game.open_view(kView);
    for (int n = 1; n <= kCells; ++n) {
        const auto& cell = board.property("b" + std::to_string(n));
        EXPECT_EQ(cell.val, n);
        // Cells are one unit apart and rows go downwards: b18 is expected at (1, -2).
        EXPECT_EQ(board.node("b" + std::to_string(n)).local_position(),
                  (engine::Vec3{static_cast<float>((n - 1) % kRow),
                                static_cast<float>(-((n - 1) / kRow)), 0}));
    }
    EXPECT_EQ(board.property("b22").id, "fit");
    EXPECT_EQ(board.property("b23").pro, 6);
    EXPECT_EQ(board.property("b20").have_box, 1);
    EXPECT_NE(game.harness().find("zoom_container/zoom31/block18"), nullptr);
    EXPECT_EQ(game.harness().find("zoom_container/zoom31/block19"), nullptr) << "18 walls";
    EXPECT_EQ(board.node("ans1").local_position(), board.node("b22").local_position());
    EXPECT_EQ(board.node("box2").local_position(), board.node("b23").local_position());
    EXPECT_EQ(board.node("man_mc").local_position(), board.node("b18").local_position());
}

TEST_F(SukobanTest, WallsStopTheFigureAndGiveInputBackAtOnce) {
    game.open_view(kView);
    for (int d : {1, 3, 4}) { // left, up and down are walls
        board.tap("arrow_mc/btn" + std::to_string(d));
        // Much shorter than the 0.35 s given to a real step, so move must have come back without
        // waiting for one.
        board.run(0.05f);
        EXPECT_EQ(man(), 18) << "direction " << d;
        EXPECT_TRUE(puzzle().move) << "direction " << d;
    }
    EXPECT_EQ(board.node("man_mc").local_scale().x, -1.0f) << "facing down is mirrored";
    EXPECT_EQ(board.node("man_mc").local_euler().z, 90.0f);
}

TEST_F(SukobanTest, HoldingAnArrowKeyWalksOneCellPerStep) {
    game.open_view(kView);
    game.game().input().push_key_down(engine::Key::Right);
    // The key goes down once and is held: after 0.1 s the figure is on 19, after 0.4 s on 20 with
    // the box pushed ahead to 21.
    board.run(0.1f);
    EXPECT_EQ(man(), 19);
    board.run(0.3f);
    EXPECT_EQ(man(), 20);
    EXPECT_EQ(box_cell(1), 21);
    EXPECT_FALSE(glow(1));
    board.run(0.35f);
    game.game().input().push_key_up(engine::Key::Right);
    board.run(0.35f);
    EXPECT_EQ(box_cell(1), 22);
    EXPECT_TRUE(game.solved(kView));
}

TEST_F(SukobanTest, HoldingAKeyAgainstAWallPilesUpNoTweens) {
    game.open_view(kView);
    board.run(0.5f);
    engine::TweenManager& tweens = game.game().tweens();
    // Counted after 0.5 s, to give what opening the view starts time to settle before growth
    // through the held key is measured.
    const int before = tweens.active_count();
    game.game().input().push_key_down(engine::Key::Left); // the wall is on the left
    board.run(2.0f);
    EXPECT_LE(tweens.count(board.node("arrow_mc/btn1/glow")), 3) << "one flash sequence";
    EXPECT_LE(tweens.count(board.node("man_mc")), 1) << "one turn of the figure";
    game.game().input().push_key_up(engine::Key::Left);
    board.run(1.0f);
    EXPECT_LE(tweens.active_count(), before + 3) << "only the last flash is kept";
    EXPECT_EQ(man(), 18);
}

TEST_F(SukobanTest, LeavingRebuildsTheLevelInPlace) {
    game.open_view(kView);
    // Two steps leave the figure on 20 and box 1 on 21, so leaving has to undo both places and the
    // have_box marks.
    step(2);
    step(2);
    game.leave_view(kView);
    EXPECT_EQ(man(), 18);
    EXPECT_EQ(board.node("man_mc").local_position(), board.node("b18").local_position());
    EXPECT_EQ(box_cell(1), 20);
    EXPECT_EQ(board.node("box1").local_position(), board.node("b20").local_position());
    EXPECT_EQ(board.property("b20").have_box, 1);
    EXPECT_EQ(board.property("b21").have_box, 0);
    EXPECT_EQ(board.property("b23").pro, 2) << "a box on a goal comes back as a box";
    EXPECT_EQ(puzzle().box_cnt, 2);
    game.open_view(kView);
    // The same three steps solve it again, so the box on the goal still counts although its cell
    // now has pro 2 and not 6.
    for (int i = 0; i < 3; ++i)
        step(2);
    EXPECT_TRUE(game.solved(kView));
}

TEST_F(SukobanTest, WithSeenValTheClueIsNeeded) {
    puzzle().seen_val = 1;
    game.open_view(kView, /*clue_seen=*/false);
    for (int i = 0; i < 3; ++i)
        step(2);
    // The boxes stand right after the three steps, yet the unseen clue holds the success back, and
    // move shows that play can go on.
    EXPECT_FALSE(game.solved(kView));
    EXPECT_TRUE(game.log().contains("hint_false"));
    EXPECT_TRUE(puzzle().move);
}

} // namespace
} // namespace puzzles::test
