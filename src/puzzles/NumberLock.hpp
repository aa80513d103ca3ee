#pragma once

// The general lock of the zoom views: buttons "b1", "b2", ... (children of the lock, which
// sits on the zoom view node) whose states or press order must match `answer`. The mode
// comes from the designer's flags, first match: ordered sequence (`order_click`), press
// counter (`click_count`), dial (`rot_angle` ≠ 0), digit wheel (otherwise). The buttons are
// HUD buttons that forward each release to click_fun.
//
// Answer text: the values of buttons 1 .. total_buttons each followed by ","; in sequence mode
// the pressed button numbers in press order each followed by ",".

#include "core/ButtonParent.hpp"
#include "puzzles/frame/PuzzleFrame.hpp"

#include <optional>
#include <string>
#include <vector>

namespace puzzles {

class Property;

class NumberLock : public PuzzleFrame, public core::ButtonParent {
  public:
    static constexpr FrameRules kFrameRules{
        .skip = SkipOffer::AtOnce,
        .skip_test_delay = 0.2f,
        .clue = ClueRule::Always,
        .open_delay = 0.5f,
        .mid_game_ad = true,
        .reads_pointer = false,
    };
    static constexpr int kValueSlots = 97;

    // Designer fields (and the frame's answer, saw_another_hint, iobj_*, Skip).
    int rot_angle = 0;
    bool order_click = false;
    bool loader = false;
    bool click_count = false;
    bool click_eff = true;
    bool order_click_blink_effect = false;

    // Code fields.
    std::vector<int> val_arr = std::vector<int>(kValueSlots, 0);
    std::vector<std::string> val_get_arr;
    int total_buttons = 0;

    NumberLock() : PuzzleFrame(kFrameRules) {}
    static void describe(engine::Describe<NumberLock>& d);

    void start() override;
    void validate(PuzzleReport& report) const override;

    // A released button of this lock (from the HUD component).
    void click_fun(engine::NodeRef clk_node);
    void button_released(engine::NodeRef button) override { click_fun(button); }
    void skip_pressed() override { skip_fun(); }
    void check_fun();

  private:
    enum class Mode { Sequence, Counter, Dial, DigitWheel };
    [[nodiscard]] Mode mode() const;

    void reset_board() override;
    void set_up_button(engine::NodeRef button, int k);
    [[nodiscard]] std::vector<engine::NodeRef> buttons() const;
    [[nodiscard]] int dial_start_value(const Property& p) const;
    [[nodiscard]] bool value_slot(int k) const { return k >= 0 && k < kValueSlots; }

    void press_in_sequence(engine::NodeRef button);
    void press_counter(engine::NodeRef button);
    void press_dial(engine::NodeRef button, Property& p);
    void press_digit_wheel(engine::NodeRef button, const Property& p);
    void squeeze(engine::NodeRef button);

    // The entered text, or nothing when the test stops here (the sequence test resets a
    // wrong or clueless entry and lets a right beginning go on).
    [[nodiscard]] std::optional<std::string> sequence_entry();
    [[nodiscard]] std::string entered_values() const;
    [[nodiscard]] bool sums_of_view_101_hold() const;
    void reset_sequence();
    void fill_loader(float progress);

    void validate_answer(PuzzleReport& report, const std::vector<engine::NodeRef>& found) const;

    [[nodiscard]] engine::NodeRef loader_image() const;
    float loader_progress_ = 0;
};

} // namespace puzzles
