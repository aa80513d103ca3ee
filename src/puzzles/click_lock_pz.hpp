#pragma once

// A panel of switches "b1" .. "b<total_objects>" (each with a child `glow` shown while on).
// Each time the switches form one of the patterns of `ans_arr`, a light "light<i>" comes on
// and the switches turn off; when all `total_lights` are on, the lock opens. Lights earned
// stay earned for the rest of the run (not saved).
//
// Pattern text: the `pos` (1 on, 0 off) of switches 1 .. total_objects, each followed by ",".

#include "puzzles/frame/PuzzleFrame.hpp"

#include <array>
#include <string>
#include <vector>

namespace puzzles {

// The lights earned, shared by the class for the whole run; entry i is light i.
struct ClickLockLights {
    std::array<bool, 15> solve_arr{};
};

class click_lock_pz : public PuzzleFrame {
  public:
    static constexpr FrameRules kFrameRules{
        .reports_to_overlay = false,
        .skip = SkipOffer::None,
        .clue = ClueRule::UnlessSelfPuzzle,
        .open_delay = 0,
        .hides_skip_on_leave = false,
        .resets_under_inner_view = true,
    };

    // Designer fields (and the frame's self_puzzle, saw_another_hint, iobj_*).
    int total_objects = 9;
    int total_lights = 2;
    std::vector<std::string> ans_arr;
    bool solve_any_order = false;

    engine::Handle<engine::Node> current_target;

    click_lock_pz() : PuzzleFrame(kFrameRules) {}
    static void describe(engine::Describe<click_lock_pz>& d);

    void start() override;
    void update() override;
    void validate(PuzzleReport& report) const override;

    void click_fun(engine::Node& target);
    void check_fun();
    void reset_fun();

  private:
    void reset_board() override { reset_fun(); }
    [[nodiscard]] std::array<bool, 15>& solve_arr() const;
    [[nodiscard]] std::string pattern() const;
    void earn_lights(const std::string& text);
    [[nodiscard]] int earned_lights() const;
};

} // namespace puzzles
