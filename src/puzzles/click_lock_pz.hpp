#pragma once

// A panel of switches "b1" .. "b<total_objects>" (each with a child `glow` shown while on).
// Each time the switches form one of the patterns of `ans_arr`, a light "light<i>" comes on
// and the switches turn off; when all `total_lights` are on, the lock opens. Lights earned
// stay earned for the rest of the run (not saved); each lock earns its own.
//
// Pattern text: the `pos` (1 on, 0 off) of switches 1 .. total_objects, each followed by ",".

#include "puzzles/frame/PuzzleFrame.hpp"

#include <array>
#include <string>
#include <vector>

namespace puzzles {

class click_lock_pz : public PuzzleFrame {
  public:
    static constexpr FrameRules kFrameRules{
        .reports_to_overlay = false,
        .skip = SkipOffer::None,
        .clue = ClueRule::UnlessSelfPuzzle,
        .open_delay = 0,
        .resets_under_inner_view = true,
    };

    // Designer fields (and the frame's self_puzzle, saw_another_hint, iobj_*).
    int total_objects = 9;
    int total_lights = 2;
    std::vector<std::string> ans_arr;
    bool solve_any_order = false;

    // The lights this lock earned; entry i is light i.
    std::array<bool, 15> solve_arr{};

    click_lock_pz() : PuzzleFrame(kFrameRules) {}
    static void describe(engine::Describe<click_lock_pz>& d);

    void start() override;
    void validate(PuzzleReport& report) const override;

    void click_fun(engine::NodeRef target);
    void check_fun();
    void reset_fun();

  private:
    [[nodiscard]] bool takes_press(engine::NodeRef target) const override;
    void on_press(engine::NodeRef target) override { click_fun(target); }
    void reset_board() override { reset_fun(); }
    [[nodiscard]] std::string pattern() const;
    void earn_lights(const std::string& text);
    [[nodiscard]] int earned_lights() const;
};

} // namespace puzzles
