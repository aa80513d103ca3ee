#pragma once

// A box-pushing board built at run time from a fixed level table: the figure `man_mc` walks
// one cell per step, steered by the arrows "btn1" .. "btn4" of `arrow_mc` or the arrow keys,
// and pushes a box when the cell behind it is free. Solved when every box stands on a goal.
// The cells, walls, boxes and goals are clones of the templates "b_mc", "block_mc", "box_mc"
// and "ans_mc", one local unit apart.

#include "engine/Tween.hpp"
#include "puzzles/frame/PuzzleFrame.hpp"

#include <array>

namespace puzzles {

class Property;

class Sukoban_Auto1 : public PuzzleFrame {
  public:
    static constexpr FrameRules kFrameRules{};
    static constexpr float kStepTime = 0.3f;
    // One code per cell: 0 floor, 1 wall, 2 box, 3 the figure, 5 goal, 6 box on a goal, any
    // other floor that nothing may enter. One walled corridor: three steps right solve it.
    static constexpr std::array<int, 40> level_arr{
        0, 0, 0, 0, 0, 0, 0, 0, //
        1, 1, 1, 1, 1, 1, 1, 1, //
        1, 3, 0, 2, 0, 5, 6, 1, //
        1, 1, 1, 1, 1, 1, 1, 1, //
        0, 0, 0, 0, 0, 0, 0, 0,
    };

    // Designer fields.
    int row_count = 8;

    // Code fields.
    int box_cnt = 0;
    engine::Handle<engine::Node> man_mc;
    engine::Handle<engine::Node> arrow_mc;

    Sukoban_Auto1() : PuzzleFrame(kFrameRules) {}
    static void describe(engine::Describe<Sukoban_Auto1>& d);

    void start() override;
    void update() override;
    void validate(PuzzleReport& report) const override;

    void btn_clk();
    void check_fun();

  private:
    [[nodiscard]] bool takes_press(engine::NodeRef target) const override;
    void on_press(engine::NodeRef /*target*/) override { btn_clk(); }
    void reset_board() override;
    // Builds the board (cloning the templates) or puts it back in place.
    void lay_out(bool cloning);
    engine::NodeRef part(bool cloning, const char* template_name, const std::string& name);
    void place(engine::NodeRef n, int cell_number) const;
    void lay_box(bool cloning, int cell_number, bool on_goal);
    [[nodiscard]] engine::NodeRef arrow(int d) const;
    [[nodiscard]] Property* cell(int n) const;
    [[nodiscard]] engine::NodeRef box(int k) const;
    // Cell n exists and lies in the row (steps of 1) or the column of cell `from`.
    [[nodiscard]] bool in_line(int n, int from, int step) const;
    [[nodiscard]] int step_of(int direction) const;
    [[nodiscard]] engine::NodeRef held_arrow();
    void flash(engine::NodeRef button);
    void face(int direction);
    bool push(int from, int step);

    engine::Tween facing_; // the figure's last turn
};

} // namespace puzzles
