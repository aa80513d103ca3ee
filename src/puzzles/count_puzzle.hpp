#pragma once

// Swap numbered pieces until the row and the column through the centre each add up to 11.
// Pieces "b1" .. "b<total_objects>" show the number in their Property's `pro`; a piece counts
// for the row when its local y is exactly 0 and for the column when its local x is. Two taps
// swap two pieces (any tapped node with a Property and a collider may take part).

#include "engine/Math.hpp"
#include "engine/Tween.hpp"
#include "puzzles/frame/PuzzleFrame.hpp"

namespace puzzles {

class count_puzzle : public PuzzleFrame {
  public:
    static constexpr FrameRules kFrameRules{
        .skip = SkipOffer::None,
        .hides_skip_on_leave = false,
    };
    static constexpr int total_objects = 1;
    static constexpr int kTargetSum = 11;

    // Code fields.
    engine::Handle<engine::Node> mclip1; // the selected piece
    engine::Handle<engine::Node> mclip2;
    engine::Vec2 temp_pos1;
    engine::Vec2 temp_pos2;
    engine::Tween scale_Sequence; // the selected piece's pulse
    engine::Handle<engine::Node> current_target;

    count_puzzle() : PuzzleFrame(kFrameRules) {}
    static void describe(engine::Describe<count_puzzle>& d);

    void start() override;
    void update() override;
    void validate(PuzzleReport& report) const override;

    void click_fun(engine::Node& target);
    void check_fun();

  private:
    void reset_board() override;
    void select(engine::Node& piece);
    void swap_with(engine::Node& piece);
    void stop_pulse();
};

} // namespace puzzles
