#pragma once

// The life cycle every puzzle component shares. A puzzle class derives from PuzzleFrame,
// passes its FrameRules (FrameRules.hpp: its deviations, declared once in its header) to the
// constructor, and adds its board, its input and its win test. The frame gives:
//
//   Global        global() finds the canvas root's Global on activation and on the first frame
//                 (null, logged by Global::find, when the scene has none: every frame step then
//                 does nothing).
//   activation    on_activated(): find Global, report to the test overlay (test_fun with
//                 current_zoom, its clue flag, iobj_remove and saw_another_hint), offer the skip
//                 button as the rules say. Override and call PuzzleFrame::on_activated() first.
//   skip          skip_fun(): skip_val = true, Global's skip_adfun, the rules' check operation
//                 after rules().skip_test_delay. skip_visible() (delayed, 10 s): shows the zoom
//                 container's `skip` only while this node is still active, then the skip
//                 notice (skip_ad_alert_show) unless the rules say quiet.
//   clue          clue_holds(): the rules' clue requirement on seen_arr[current_zoom].
//   success       succeed(): the clue requirement (refused: "hint_false", move = true, returns
//                 false), then "sucesss", mouse_enabled = false and record_solution() (code_arr,
//                 saw_another_hint, save, item removal) and schedule_opening() (open_fun after
//                 rules().open_delay). The three steps are public to puzzles whose own success
//                 differs (the number lock logs its own line and keeps input open).
//   opening       open_fun(): "Dooropen_snd", the zoom controller closes the view and reveals
//                 the reward, mouse_enabled = true, zoom = false; with mid_game_ad, on Android,
//                 the ad controller's ita_mid_call.
//   deactivation  on_deactivated(): hides `skip` (rules().hides_skip_on_leave); keeps the board
//                 while an inner view is open (unless resets_under_inner_view), else calls
//                 reset_board().
//   input gate    pressed_target(): for puzzles that read the pointer themselves, from update():
//                 the node under a fresh primary press while `move` and the rules' gate flag
//                 (zoom or mouse_enabled) hold, else null.
//   bad data      validate() is each class's check of its designer data, on the tree alone (it
//                 must not rely on what start() adds). The frame runs it on the first frame
//                 (start() — override and call PuzzleFrame::start() first): each problem is a
//                 log line naming the node and the field; after an error solvable() is false,
//                 so the class's win test must fail and only the skip can solve the puzzle.
//                 The scene linter runs the same check through lint_problems().
//
// Designer fields: each class declares in its describe() those of the frame fields below that
// the designer sets; the others keep the value the class gives them. describe_frame() adds the
// frame's operations, which are invoked by name.

#include "engine/Component.hpp"
#include "engine/Describe.hpp"
#include "puzzles/frame/FrameRules.hpp"
#include "puzzles/frame/PuzzleReport.hpp"

#include <string>
#include <vector>

namespace core {
class Global;
struct Registry;
} // namespace core

namespace puzzles {

class PuzzleFrame : public engine::Component {
  public:
    // Frame fields.
    int seen_val = 0;         // ≠ 0: a solution needs the view's clue (ClueRule::SeenVal)
    bool self_puzzle = false; // true: no clue needed (ClueRule::UnlessSelfPuzzle)
    int saw_another_hint = 0; // ≠ 0: solving sets seen_arr[saw_another_hint]
    std::string iobj_remove;  // inventory removal on success (Global::iobj_remove_conditions)
    std::string iobj_conditions;
    bool Skip = true;      // the puzzle may offer the skip button
    bool skip_val = false; // the skip was used: the next test counts as solved
    bool move = true;      // the puzzle accepts input
    std::string answer;    // the expected answer, for puzzles that compare texts

    explicit PuzzleFrame(const FrameRules& rules) : rules_(rules) {}

    [[nodiscard]] const FrameRules& rules() const { return rules_; }

    void on_activated() override;
    void start() override;
    void on_deactivated() override;

    void skip_fun();
    // The player tapped the skip button: input stops while the skip runs.
    void skip_tapped();
    virtual void skip_visible();
    virtual void move_enab_fun() { move = true; }
    void open_fun();

    // Reports every problem of this puzzle's designer data (the node, the field, what is wrong)
    // without changing anything. The default finds none.
    virtual void validate(PuzzleReport& report) const;
    // validate() as the scene linter reports it: every problem, with the node path and the
    // field ("NumberLock.answer"); the file is left for the caller to fill in.
    [[nodiscard]] std::vector<engine::SceneProblem> lint_problems() const override;
    // False once validate() found an error at start: the puzzle can then only be skipped.
    [[nodiscard]] bool solvable() const { return solvable_; }

    // Success, in the frame's steps (see above).
    bool succeed();
    void record_solution();
    void schedule_opening();

  protected:
    template <class T> static void describe_frame(engine::Describe<T>& d) {
        d.operation("skip_fun", &PuzzleFrame::skip_fun)
            .operation("skip_visible", &PuzzleFrame::skip_visible)
            .operation("move_enab_fun", &PuzzleFrame::move_enab_fun)
            .operation("open_fun", &PuzzleFrame::open_fun);
    }

    // Board reset on leaving the view; each class says what its initial state is.
    virtual void reset_board() {}

    core::Global* global();
    // The registry of the running game (always there, even without a Global).
    [[nodiscard]] core::Registry& registry() const;
    [[nodiscard]] int current_zoom() const;
    // seen_arr[current_zoom]: the clue of the open view was seen.
    [[nodiscard]] bool clue_seen();
    [[nodiscard]] bool clue_holds();
    // The zoom container's `skip` child, or null.
    [[nodiscard]] engine::Node* skip_button();
    void show_skip();
    void hide_skip();
    void report_to_overlay();
    [[nodiscard]] engine::Node* pressed_target();
    // Runs `operation` after `delay`, or at once when the delay is 0.
    void call_after(const char* operation, float delay);
    // The class name for logs and problem reports.
    [[nodiscard]] const std::string& class_name() const;

  private:
    void offer_skip();
    void close_view();
    void ask_for_mid_game_ad();
    void check_designer_data();

    const FrameRules& rules_;
    engine::Handle<core::Global> global_;
    bool solvable_ = true;
};

} // namespace puzzles
