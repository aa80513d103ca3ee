#pragma once

// A safe dial: the turn button (rot_fun) swings the dial `round_mc` 45° at a time, sweeping
// 0, -45, 270, 225, 180, 135 and back up to 0; the OK button (ok_fun) enters the dial's angle.
// Both wait while the dial turns (rot_clk) and do nothing once the lock is solved.
// The entered angles, each followed by ",", must match `answer`, and the view's clue must
// have been seen.

#include "puzzles/frame/PuzzleFrame.hpp"

#include <string>
#include <vector>

namespace puzzles {

class rot_puzzle : public PuzzleFrame {
  public:
    static constexpr FrameRules kFrameRules{
        .skip = SkipOffer::None,
        .clue = ClueRule::Always,
        .reads_pointer = false,
        .check_operation = "ok_fun",
    };
    static constexpr int rot_angle = 45;

    // Designer fields (and the frame's answer).
    engine::Handle<engine::Node> mclip; // when set, leaving the view resets the dial
    engine::Handle<engine::Node> round_mc;

    // Code fields.
    bool rot_clk = true;    // the dial accepts a command
    bool clock_rot = false; // turning direction: true adds degrees
    std::string clk_str;
    std::vector<int> val_arr = std::vector<int>(4, 0);

    rot_puzzle() : PuzzleFrame(kFrameRules) {}
    static void describe(engine::Describe<rot_puzzle>& d);

    void start() override;
    void on_deactivated() override;
    void validate(PuzzleReport& report) const override;

    void rot_fun();
    void ok_fun();
    void move_enab_fun() override { rot_clk = true; }

  private:
    void reset_board() override;
    [[nodiscard]] int next_angle() const;
    void turn_dial_to(int angle);
    void refuse_entry();
};

} // namespace puzzles
