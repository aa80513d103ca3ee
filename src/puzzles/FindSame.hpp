#pragma once

// A memory game: ten cards "b1" .. "b10", each with a Property whose `id` is its pair key and a
// child `ans` (the face, shown by scale 1). Two cards are turned at a time; an equal pair stays
// open (`pro` = 1), another pair turns back. All pairs found solves the puzzle.

#include "engine/Tween.hpp"
#include "puzzles/frame/PuzzleFrame.hpp"

namespace puzzles {

class FindSame : public PuzzleFrame {
  public:
    static constexpr FrameRules kFrameRules{};
    static constexpr int total_objects = 10;

    // Code fields.
    engine::Handle<engine::Node> mclip1; // the turned cards
    engine::Handle<engine::Node> mclip2;
    engine::Sequence scale_Sequence; // their turn animations
    engine::Sequence scale_Sequence2;

    FindSame() : PuzzleFrame(kFrameRules) {}
    static void describe(engine::Describe<FindSame>& d);

    void start() override;
    void validate(PuzzleReport& report) const override;

    void click_fun(engine::NodeRef target);
    void cond_chk();
    void check_fun();
    void enable_fun() { move = true; }

  private:
    void on_press(engine::NodeRef target) override { click_fun(target); }
    void reset_board() override;
    [[nodiscard]] engine::NodeRef card(int k) const;
    engine::Sequence turn(engine::NodeRef card, float face_scale);
};

} // namespace puzzles
