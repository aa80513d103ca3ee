#pragma once

// Swap numbered tiles until the row and the column through the centre each add up to 11.
// Only the pieces "b1" .. "b<total_objects>" are counted, and there is one: b1, which shows the
// number in its Property's `pro` (11 in the lodge), counts for the row when its local y is
// exactly 0 and for the column when its local x is, so the puzzle is solved with b1 on the
// centre tile. Two taps swap any two tiles (any tapped node with a Property and a collider);
// leaving the view puts every tile of the puzzle back where it started.

#include "engine/Math.hpp"
#include "engine/Tween.hpp"
#include "puzzles/frame/PuzzleFrame.hpp"

namespace puzzles {

class count_puzzle : public PuzzleFrame {
  public:
    static constexpr FrameRules kFrameRules{
        .skip = SkipOffer::None,
    };
    static constexpr int total_objects = 1;
    static constexpr int kTargetSum = 11;

    // Code fields.
    engine::Handle<engine::Node> mclip1; // the selected piece
    engine::Handle<engine::Node> mclip2;
    engine::Vec2 temp_pos1;
    engine::Vec2 temp_pos2;
    engine::Tween scale_Sequence; // the selected piece's pulse

    count_puzzle() : PuzzleFrame(kFrameRules) {}
    static void describe(engine::Describe<count_puzzle>& d);

    void start() override;
    void validate(PuzzleReport& report) const override;

    void click_fun(engine::NodeRef target);
    void check_fun();

  private:
    // Every node hit goes to click_fun, which logs it and takes only those with a Property.
    [[nodiscard]] bool takes_press(engine::NodeRef) const override { return true; }
    void on_press(engine::NodeRef target) override { click_fun(target); }
    void reset_board() override;
    void select(engine::NodeRef piece);
    void swap_with(engine::NodeRef piece);
    void stop_pulse();
};

} // namespace puzzles
