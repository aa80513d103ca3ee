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
//                 false), then "sucesss", record_solution() (code_arr, saw_another_hint, save,
//                 item removal) and schedule_opening(). The steps are public to puzzles whose
//                 own success differs (the number lock logs its own line). A success while one
//                 is already closing the view does nothing more and returns true.
//   closing       schedule_opening() starts it: input stays locked (mouse_enabled = false, and
//                 Global's pending mouse_enab_fun, which a button's release schedules, is
//                 dropped) and no press reaches the puzzle until open_fun ran, rules().open_delay
//                 later. closing() tells a puzzle whose own buttons take presses.
//   opening       open_fun(): "Dooropen_snd", the zoom controller closes the view and reveals
//                 the reward, mouse_enabled = true, zoom = false; with mid_game_ad, on Android,
//                 the ad controller's ita_mid_call. It only ever closes the view it was solved
//                 in: when another view is open by then, that one stays and input comes back.
//   deactivation  on_deactivated(): hides `skip` and drops a pending skip_visible (the next
//                 activation offers it anew); keeps the board while an inner view is open
//                 (unless resets_under_inner_view), else calls reset_board().
//   input         update(), with rules().reads_pointer: on a fresh primary press while `move`,
//                 the rules' gate flag (zoom or mouse_enabled) hold and the view is not closing,
//                 the node under the pointer becomes current_target and, when takes_press()
//                 accepts it, goes to on_press(). A class that reads keys too overrides
//                 update() and calls PuzzleFrame::update().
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
#include "engine/Handle.hpp"
#include "puzzles/frame/FrameRules.hpp"
#include "puzzles/frame/PuzzleReport.hpp"

#include <functional>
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
    engine::Handle<engine::Node> current_target; // the node under the last press the frame read

    explicit PuzzleFrame(const FrameRules& rules) : rules_(rules) {}

    [[nodiscard]] const FrameRules& rules() const { return rules_; }

    void on_activated() override;
    void start() override;
    void update() override;
    void on_deactivated() override;

    void skip_fun();
    // A designer's shortcut for generated replays: the puzzle wins at once through the
    // frame's success (succeed(): the clue requirement, the flag, the save, the closing), with
    // no move played. False when the success is refused (the clue was not seen).
    bool win_now() { return succeed(); }
    // The player tapped the skip button: input stops while the skip runs.
    void skip_tapped();
    virtual void skip_visible();
    virtual void move_enab_fun() { move = true; }
    void open_fun();

    // Reports every problem of this puzzle's designer data (the node, the field, what is wrong)
    // without changing anything. The default finds none.
    virtual void validate(PuzzleReport& report) const;
    // validate() as the scene linter reports it: every problem, with the node path and the
    // field ("NumberLock.answer"); the file is left for the caller to fill in. The linter also
    // reports a removal rule (iobj_conditions, iobj_remove) that can never work; the game
    // reports that one when it applies the rule, and it does not stop solving.
    [[nodiscard]] std::vector<engine::SceneProblem> lint_problems() const override;
    // False once validate() found an error at start: the puzzle can then only be skipped.
    [[nodiscard]] bool solvable() const { return solvable_; }

    // Success, in the frame's steps (see above).
    bool succeed();
    // The check of a board whose pieces light up on their targets: unless the skip was used,
    // shows the child "glow" of each of the pieces 1 .. count that `placed` holds for and
    // hides the others; then succeeds when all are placed (and the data is sound), else gives
    // input back (`move`).
    void succeed_when_all_placed(int count, const std::function<engine::Node*(int)>& piece,
                                 const std::function<bool(int)>& placed);
    void record_solution();
    void schedule_opening();
    // A success is waiting for open_fun.
    [[nodiscard]] bool closing() const { return closing_; }
    // Input off for `seconds`, then back through Global's mouse_enab_fun, replacing the one a
    // button's release scheduled (which would cut the wait short).
    void lock_input_for(float seconds);

  protected:
    template <class T> static void describe_frame(engine::Describe<T>& d) {
        d.operation("skip_fun", &PuzzleFrame::skip_fun)
            .operation("skip_visible", &PuzzleFrame::skip_visible)
            .operation("move_enab_fun", &PuzzleFrame::move_enab_fun)
            .operation("open_fun", &PuzzleFrame::open_fun);
    }

    // Board reset on leaving the view; each class says what its initial state is.
    virtual void reset_board() {}
    // For a reset: a move left halfway goes with the board, so its pending test (the rules'
    // check operation) is dropped and input comes back; the test of a skip still runs.
    void drop_pending_check();
    // Whether a press on `target` is one for this puzzle: by default a node with a Property or
    // the skip button.
    [[nodiscard]] virtual bool takes_press(engine::NodeRef target) const;
    // A press the frame read and takes_press() accepted.
    virtual void on_press(engine::NodeRef /*target*/) {}

    core::Global* global();
    // The registry of the running game (always there, even without a Global).
    [[nodiscard]] core::Registry& registry() const;
    [[nodiscard]] int current_zoom() const;
    // seen_arr[current_zoom]: the clue of the open view was seen.
    [[nodiscard]] bool clue_seen();
    [[nodiscard]] bool clue_holds();
    // The zoom container's `skip` child, or null.
    [[nodiscard]] engine::NodeRef skip_button();
    void show_skip();
    void hide_skip();
    void report_to_overlay();
    // Runs `operation` after `delay`, or at once when the delay is 0.
    void call_after(const char* operation, float delay);
    // The class name for logs and problem reports.
    [[nodiscard]] const std::string& class_name() const;

  private:
    [[nodiscard]] engine::NodeRef pressed_target();
    void lock_input();
    void offer_skip();
    void close_view();
    void ask_for_mid_game_ad();
    void check_designer_data();
    [[nodiscard]] std::vector<engine::SceneProblem> validation_problems() const;

    const FrameRules& rules_;
    engine::Handle<core::Global> global_;
    bool solvable_ = true;
    bool closing_ = false;
    int solved_zoom_ = 0; // the view the closing success belongs to
};

} // namespace puzzles
