#pragma once

// One dot of the connect-the-dots lock. The 23 dots "b1" .. "b23" are siblings; each carries
// this component, a line strip (the segment leaving the dot), a child `circle` shown while the
// dot is on the path, and a Property whose `val` is 1 while it is on the path. The player
// presses b1 and drags one unbroken path through every dot, entering each only from a dot its
// `available_paths` lists, and releases on b21.

#include "engine/Math.hpp"
#include "puzzles/frame/PuzzleFrame.hpp"

#include <string>

namespace puzzles {

// The path being drawn, shared by all the dots of the running game.
struct PatternLockPath {
    bool connect_click = false;        // a drag that began on b1 is in progress
    engine::Handle<engine::Node> line; // the dot whose segment follows the pointer
    engine::Handle<engine::Node> current_mc;
    engine::Handle<engine::Node> last_mc;
    std::string touch_str; // the path's dot names, for the log
};

class Pattern_Lock2 : public PuzzleFrame {
  public:
    static constexpr FrameRules kFrameRules{
        .reports_to_overlay = false,
        .skip = SkipOffer::None,
        .clue = ClueRule::None,
        .mid_game_ad = true,
        .resets_under_inner_view = true,
        .reads_pointer = false,
    };
    static constexpr int kDots = 23;
    static constexpr const char* kLastDot = "b21";

    // Designer field: the dots this one may be entered from, each enclosed by commas (",1,5,").
    std::string available_paths;

    Pattern_Lock2() : PuzzleFrame(kFrameRules) {}
    static void describe(engine::Describe<Pattern_Lock2>& d);

    void start() override;
    void validate(PuzzleReport& report) const override;

    void on_pointer_down() override;
    void on_pointer_drag() override;
    void on_pointer_enter() override;
    void on_pointer_up() override;
    // While a path is being drawn: the keyboard leads it from dot to dot.
    [[nodiscard]] bool strokes_by_press() const override { return path().connect_click; }

    void reset_fun();

  private:
    void reset_board() override { reset_fun(); }
    [[nodiscard]] PatternLockPath& path() const { return shared<PatternLockPath>(); }
    [[nodiscard]] bool enterable_from(engine::NodeRef from) const;
    [[nodiscard]] bool on_path() const;
    void join_path();
    [[nodiscard]] engine::NodeRef dot(int k) const;
    [[nodiscard]] int dots_on_path() const;
    [[nodiscard]] bool every_dot_sound() const;
    void collapse_segment();
    void finish_path();
};

} // namespace puzzles
