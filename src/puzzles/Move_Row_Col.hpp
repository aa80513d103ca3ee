#pragma once

// A 7 x 7 sliding board: four blocks "b1" .. "b4" stand on cells "h1" .. "h49" (row by row,
// row 1 on top). Tapping a block shows the arrows of its open directions on the cross
// `arrow_mc`; an arrow sends the block sliding until something stops it. Walls stop a block;
// it slides over pass-through cells but never comes to rest in front of one that has no free
// cell behind it. Solved when every block rests on its target cell.

#include "puzzles/frame/PuzzleFrame.hpp"

#include <array>
#include <string>

namespace puzzles {

class Property;

class Move_Row_Col : public PuzzleFrame {
  public:
    static constexpr FrameRules kFrameRules{
        .clue = ClueRule::None,
        .clears_zoom_before_closing = true,
    };
    static constexpr int total_boxes = 49;
    static constexpr int row_count = 7;
    static constexpr int total_objects = 4;
    static constexpr float kSlideTime = 0.5f;
    // Kind of each cell: -1 pass-through, 0 wall, anything else free.
    static constexpr std::array<int, total_boxes> col_arr{
        1,  2, 3, -1, 5,  0,  0,  //
        -1, 0, 0, 0,  -1, 0,  0,  //
        1,  2, 3, 0,  5,  0,  0,  //
        -1, 0, 0, 0,  -1, 0,  0,  //
        1,  2, 3, -1, 5,  -1, 7,  //
        0,  0, 0, 0,  -1, 0,  -1, //
        0,  0, 3, -1, 5,  -1, 7,
    };
    // Entry k: the start cell and the target cell of block k (entry 0 is never read).
    static constexpr std::array<int, total_objects + 1> b_pos_arr{0, 1, 2, 3, 5};
    static constexpr std::array<int, total_objects + 1> ans_pos_arr{0, 19, 31, 16, 30};
    // Steps of the arrows btn1 .. btn4: left, right, up, down.
    static constexpr std::array<int, 5> kSteps{0, -1, 1, -row_count, row_count};

    // Code fields.
    int clip_pos = 1; // the cell of the selected block
    engine::Handle<engine::Node> arrow_mc;

    Move_Row_Col() : PuzzleFrame(kFrameRules) {}
    static void describe(engine::Describe<Move_Row_Col>& d);

    void start() override;
    void validate(PuzzleReport& report) const override;

    void on_clk(engine::NodeRef target);
    void btn_clk(engine::NodeRef arrow);
    void check_fun();

  private:
    [[nodiscard]] bool takes_press(engine::NodeRef target) const override;
    void on_press(engine::NodeRef target) override;
    void reset_board() override;
    void set_up_cells();
    void set_up_blocks();
    [[nodiscard]] engine::NodeRef block(int k) const;
    [[nodiscard]] engine::NodeRef arrow(int d) const;
    [[nodiscard]] Property* cell(int n) const;
    [[nodiscard]] std::string state(int n) const;
    // Cell n exists and lies in the row (steps of 1) or the column of cell `from`.
    [[nodiscard]] bool in_line(int n, int from, int step) const;
    [[nodiscard]] bool arrow_open(int step) const;
    // Where a block on clip_pos comes to rest going `step`; 0 when it cannot move.
    [[nodiscard]] int landing_cell(int step) const;
    [[nodiscard]] engine::NodeRef block_on(int n) const;
};

} // namespace puzzles
