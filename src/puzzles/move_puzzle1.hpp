#pragma once

// A cycle rotation puzzle: numbered pieces stand on cells, and each button "btn<k>" turns the
// pieces on cycle k of a fixed table one step along it, all at once. Solved when pieces 1 to
// 12 stand on their answer cells. Cell c's place is where node "b<c>" starts.
//
// The cycles and the answer also name cells 13 to 16, which would start empty, and a turn
// through an empty cell would stop part-way with input blocked. So the nodes "b13" .. "b16"
// are filler pieces: they start on their own cells and move with the cycles like any piece,
// but the check does not count them. A turn that still finds no piece on a cell (a missing
// node, reported at start) ends there and gives input back after the usual 0.5 s.
//
// No cycle names cell 1, so piece 1 can never leave it, while its answer is cell 10: the check
// leaves out the counted pieces whose cell no cycle names, and is met when all the others
// stand right.

#include "engine/Tween.hpp"
#include "puzzles/frame/PuzzleFrame.hpp"

#include <array>
#include <vector>

namespace puzzles {

class move_puzzle1 : public PuzzleFrame {
  public:
    static constexpr FrameRules kFrameRules{
        .reports_to_overlay = false,
        .skip = SkipOffer::AfterDelayQuiet,
        .clue = ClueRule::None,
        .check_operation = "chk_fun",
    };
    static constexpr int total_objects = 12; // counted pieces
    static constexpr int kCells = 16;        // pieces moving, fillers included
    static constexpr int total_buttons = 1;
    static constexpr float kGlideTime = 0.5f;
    static constexpr std::array<int, kCells> ans_arr{10, 14, 13, 6,  4, 12, 8, 16,
                                                     15, 7,  3,  11, 2, 9,  5, 1};

    // Code fields.
    int st = 1;     // the cycle being applied
    int count1 = 1; // the position reached in it
    bool press = false;
    engine::Sequence scale_Sequence;

    move_puzzle1() : PuzzleFrame(kFrameRules) {}
    static void describe(engine::Describe<move_puzzle1>& d);
    // Entry k: the cells of button k's cycle, the first one again at the end.
    static const std::vector<std::vector<int>>& main_arr();
    // Whether some cycle names the cell (a piece there can move).
    [[nodiscard]] static bool on_a_cycle(int cell);

    void start() override;
    void validate(PuzzleReport& report) const override;

    void on_clk(engine::NodeRef target);
    void move_fun();
    void chk_fun();

  private:
    void on_press(engine::NodeRef target) override { on_clk(target); }
    void reset_board() override;
    [[nodiscard]] engine::NodeRef piece(int k) const;
    void pulse(engine::NodeRef button);
    void apply_cycle(engine::NodeRef button);
    void end_turn();
};

} // namespace puzzles
