#pragma once

// Spot the difference: two pictures, with the places that differ as nodes "a<k>" on one and
// "b<k>" on the other (k = 1 .. total_differences, children of the puzzle node), each with a
// child `circle` whose image fill draws the found-mark. A tap on either mark of a pair (only
// the "b" ones unless two_side_differences) fills both; all pairs found solves the puzzle.

#include "puzzles/frame/PuzzleFrame.hpp"

namespace puzzles {

class Find_The_Difference : public PuzzleFrame {
  public:
    static constexpr FrameRules kFrameRules{.input_gate = InputGate::MouseEnabled};
    static constexpr const char* kDifferenceId = "difference";

    // Designer fields (and the frame's Skip).
    int total_differences = 8;
    bool two_side_differences = true;

    Find_The_Difference() : PuzzleFrame(kFrameRules) {}
    static void describe(engine::Describe<Find_The_Difference>& d);

    void start() override;
    void validate(PuzzleReport& report) const override;

    void click_fun(engine::NodeRef target);
    void check_fun();

  private:
    [[nodiscard]] bool takes_press(engine::NodeRef target) const override;
    void on_press(engine::NodeRef target) override { click_fun(target); }
    void reset_board() override;
    [[nodiscard]] engine::NodeRef mark(char side, int k) const;
    [[nodiscard]] int found_differences() const;
};

} // namespace puzzles
