#pragma once

// A tile-swap board with two kinds of move: a piece on cell 2, 6, 8 or 12 changes places with
// an "empty" piece on its partner cell (2 with 8, 6 with 12), and each of four buttons
// "btn1" .. "btn4" turns a cycle of four cells one step, carrying its pieces along.
//
// Board: twelve pieces, one on every cell the cycles and the answer name; the last four
// (b9 .. b12, their answer cells the top row 1 to 4) are the "empty" ones, and four buttons.
// The check looks at pieces 1 to 8 and is met when all eight stand right: the empty pieces
// are alike, as on the other boards with empty spots. The test searches the board for a
// solution (22 moves at the least).

#include "puzzles/swap/SwapBoard.hpp"

#include <array>
#include <vector>

namespace puzzles {

class Swap_Move : public SwapBoard {
  public:
    static constexpr FrameRules kFrameRules{.clue = ClueRule::None};
    static constexpr int total_objects = 12; // N
    static constexpr int how_many_empty = 4; // E
    static constexpr int total_buttons = 4;  // B
    static constexpr int kCheckedPieces = total_objects - how_many_empty;
    static constexpr float kStepTime = 0.5f;
    const std::vector<int> ans_arr{6, 8, 7, 5, 9, 11, 12, 10, 2, 3, 4, 1};

    // Code fields.
    int count1 = 1;  // the step reached in the cycle being turned
    int turning = 0; // the button whose cycle is being turned

    Swap_Move() : SwapBoard(kFrameRules) {}
    static void describe(engine::Describe<Swap_Move>& d);
    static const NeighbourTable& main_arr();
    // Entry b: "" (never read) then the cells of button b's cycle, the first one again.
    static const std::array<std::array<int, 6>, total_buttons + 1>& main_move_arr();

    void start() override;
    void validate(PuzzleReport& report) const override;
    void move_fun();

  private:
    [[nodiscard]] int piece_count() const override { return total_objects; }
    [[nodiscard]] const NeighbourTable& neighbour_table() const override { return main_arr(); }
    [[nodiscard]] engine::Vec2 display_turns() const override { return {0.5f, 0.5f}; }
    void on_press(engine::NodeRef target) override;
    void piece_tapped(engine::NodeRef tapped) override;
    void prepare_piece(Property& piece, int k) override;
    void complete_move() override;
    [[nodiscard]] bool board_solved() override;

    void start_turn(engine::NodeRef button);
    void drop_selection();
    [[nodiscard]] static bool is_empty(engine::NodeRef piece);
};

} // namespace puzzles
