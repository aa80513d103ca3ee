#pragma once

// An ordering puzzle: eight symbols "b1" .. "b8" and five slots "bg/h1" .. "bg/h5". Each tap
// sends the tapped symbol to the next free slot along the clip "letter_move1", whose events
// call anim_moved with the number of the move just finished; after the fifth, slot j must hold
// symbol j. The board is fixed by the component, and so is the removal of item 18 when the
// puzzle of zoom view 15 is solved.

#include "puzzles/frame/PuzzleFrame.hpp"

#include <array>
#include <vector>

namespace puzzles {

class Symbol_Arrange1 : public PuzzleFrame {
  public:
    static constexpr FrameRules kFrameRules{
        .reports_to_overlay = false,
        .skip = SkipOffer::None,
        .clue = ClueRule::None,
        .open_delay = 2.0f,
    };
    static constexpr int total_objects = 8;
    static constexpr int kSlots = 5;
    static constexpr const char* kMoveClip = "letter_move1";
    // Start time in the move clip of move m (entry m).
    static constexpr std::array<float, 15> frame_arr{
        0, 0, 1.01f, 2.01f, 3.01f, 4.01f, 5.01f, 6.01f, 7.01f, 8.01f, 9.01f, 5.01f, 0, 0, 0};

    // Code fields.
    int move_val = 1; // the next slot
    int clk_val = 0;  // the symbol tapped last
    std::vector<int> ans_get_arr = std::vector<int>(13, 0);
    engine::Handle<engine::Node> mclip1;

    Symbol_Arrange1();
    static void describe(engine::Describe<Symbol_Arrange1>& d);

    void start() override;
    void validate(PuzzleReport& report) const override;

    void click_fun(engine::NodeRef symbol);
    void anim_moved(float moveing_val);
    void check_fun();
    void reset_fun();

  private:
    [[nodiscard]] bool takes_press(engine::NodeRef target) const override;
    void on_press(engine::NodeRef target) override { click_fun(target); }
    void reset_board() override;
    [[nodiscard]] engine::NodeRef slot(int j) const;
    [[nodiscard]] bool slot_holds_its_symbol(int j) const;
    void play_move(int m);
    void pulse_slots();
    void shake_slots();
};

} // namespace puzzles
