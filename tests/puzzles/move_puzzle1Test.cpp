#include "puzzles/move_puzzle1.hpp"

#include "PuzzleGame.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "support/BoardPlayer.hpp"

#include <algorithm>
#include <map>
#include <queue>
#include <set>

namespace puzzles::test {
namespace {

constexpr int kView = 32;
constexpr int kCells = move_puzzle1::kCells;
constexpr int kButtons = 16;

using Word = std::vector<int>; // button presses

// Where one press of button k takes the piece on `cell`.
int after_press(int k, int cell) {
    const auto& cycle = move_puzzle1::main_arr()[static_cast<std::size_t>(k)];
    for (std::size_t i = 0; i + 1 < cycle.size(); ++i)
        if (cycle[i] == cell)
            return cycle[i + 1];
    return cell;
}

// The presses that undo one press of button k: the rest of its cycle.
Word inverse(int k) {
    const auto& cycle = move_puzzle1::main_arr()[static_cast<std::size_t>(k)];
    return Word(cycle.size() - 2, k);
}

// For every pair of cells, presses that exchange the pieces on them and leave every other
// piece in place: the two-cell cycles do it for their pairs, and a press g around presses W
// that exchange x and y (undo g, W, g) exchanges g(x) and g(y).
std::map<std::pair<int, int>, Word> exchanges() {
    std::map<std::pair<int, int>, Word> found;
    std::queue<std::pair<int, int>> open;
    auto add = [&](int x, int y, Word w) {
        const auto key = std::minmax(x, y);
        if (found.emplace(key, std::move(w)).second)
            open.push(key);
    };
    for (int k = 1; k <= kButtons; ++k)
        if (move_puzzle1::main_arr()[static_cast<std::size_t>(k)].size() == 3)
            add(move_puzzle1::main_arr()[static_cast<std::size_t>(k)][0],
                move_puzzle1::main_arr()[static_cast<std::size_t>(k)][1], Word{k});
    while (!open.empty()) {
        const auto [x, y] = open.front();
        open.pop();
        for (int g = 1; g <= kButtons; ++g) {
            Word w = inverse(g);
            const Word& inner = found.at({x, y});
            w.insert(w.end(), inner.begin(), inner.end());
            w.push_back(g);
            add(after_press(g, x), after_press(g, y), std::move(w));
        }
    }
    return found;
}

class MovePuzzleTest : public ::testing::Test {
  protected:
    PuzzleGame game{"grid_boards.json"};
    test_support::BoardPlayer board{game, kView};
    move_puzzle1& puzzle() { return game.component<move_puzzle1>("zoom_container/zoom32"); }
    void press(int k) {
        board.tap("btn" + std::to_string(k));
        board.run(0.55f);
    }
};

TEST_F(MovePuzzleTest, EveryArrangementIsReachableAndTheAnswerPlaysThrough) {
    const auto swaps = exchanges();
    // Every pair of the cells 2 to 16 can be exchanged, so the buttons reach every arrangement
    // of them; cell 1 is on no cycle and its piece never moves.
    EXPECT_EQ(swaps.size(), static_cast<std::size_t>((kCells - 1) * (kCells - 2) / 2));
    EXPECT_FALSE(move_puzzle1::on_a_cycle(1));
    for (const auto& [pair, presses] : swaps)
        EXPECT_NE(pair.first, 1);
    // Brings piece i to its answer cell, one exchange at a time, on a model of the board.
    std::vector<int> cell(kCells + 1);
    for (int k = 1; k <= kCells; ++k)
        cell[static_cast<std::size_t>(k)] = k;
    Word presses;
    for (int i = 2; i <= move_puzzle1::total_objects; ++i) {
        const int from = cell[static_cast<std::size_t>(i)];
        const int to = move_puzzle1::ans_arr[static_cast<std::size_t>(i - 1)];
        if (from == to)
            continue;
        for (int k : swaps.at(std::minmax(from, to))) {
            presses.push_back(k);
            for (int p = 1; p <= kCells; ++p)
                cell[static_cast<std::size_t>(p)] =
                    after_press(k, cell[static_cast<std::size_t>(p)]);
        }
        ASSERT_EQ(cell[static_cast<std::size_t>(i)], to);
    }

    game.open_view(kView);
    EXPECT_FALSE(game.shown("testing_mc")) << "no report to the test overlay";
    for (std::size_t n = 0; n < presses.size(); ++n) {
        ASSERT_FALSE(game.solved(kView)) << "solved early, before press " << n;
        ASSERT_TRUE(puzzle().move) << "input blocked before press " << n;
        press(presses[n]);
    }
    for (int p = 1; p <= kCells; ++p)
        EXPECT_EQ(board.cell(p), cell[static_cast<std::size_t>(p)]) << "piece " << p;
    EXPECT_EQ(board.cell(1), 1);
    EXPECT_TRUE(game.solved(kView));
    EXPECT_TRUE(game.saved().code_arr[kView]);
}

TEST_F(MovePuzzleTest, ButtonOneTurnsItsSixCellsAtOnceAndSixPressesComeBack) {
    game.open_view(kView);
    board.tap("btn1");
    EXPECT_FALSE(puzzle().move);
    const std::map<int, int> moves{{7, 8}, {8, 9}, {9, 12}, {12, 11}, {11, 10}, {10, 7}};
    for (const auto& [from, to] : moves)
        EXPECT_EQ(board.cell(from), to) << "piece " << from;
    board.run(0.45f);
    EXPECT_FALSE(puzzle().move) << "input waits for the check";
    board.run(0.1f);
    EXPECT_TRUE(puzzle().move);
    EXPECT_EQ(board.node("b7").local_position().xy(), board.property("b8").position.xy());
    for (int i = 0; i < 5; ++i)
        press(1);
    for (int p = 1; p <= kCells; ++p)
        EXPECT_EQ(board.cell(p), p);
}

TEST_F(MovePuzzleTest, CyclesThroughTheFormerlyEmptyCellsNeverBlock) {
    game.open_view(kView);
    for (int k : {2, 4, 5, 13, 16}) { // all name cells 13 to 16
        press(k);
        ASSERT_TRUE(puzzle().move) << "button " << k;
    }
    EXPECT_EQ(board.cell(13), 6) << "the filler on 13 moved with cycle 2";
    game.harness().run(10);
    ASSERT_TRUE(game.shown("zoom_container/skip"));
    ASSERT_TRUE(game.harness().tap("zoom_container/skip"));
    game.harness().run(0.2f);
    EXPECT_TRUE(game.solved(kView));
}

TEST_F(MovePuzzleTest, TappingAPieceChangesNothingAndLeavingPutsEveryPieceBack) {
    game.open_view(kView);
    board.tap_piece(3);
    board.run(0.1f);
    EXPECT_TRUE(puzzle().move);
    for (int p = 1; p <= kCells; ++p)
        EXPECT_EQ(board.cell(p), p);
    press(3);
    press(8);
    game.cover_with_inner_view(kView);
    game.uncover(kView);
    EXPECT_EQ(board.cell(15), 11);
    game.leave_view(kView);
    for (int p = 1; p <= kCells; ++p) {
        EXPECT_EQ(board.cell(p), p);
        EXPECT_EQ(board.node("b" + std::to_string(p)).local_position(),
                  board.property("b" + std::to_string(p)).position);
    }
}

} // namespace
} // namespace puzzles::test
