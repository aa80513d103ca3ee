/*
 * Carries a puzzle from the opening of its view to its solution and closing, with the differences
 * between puzzles read from rules_. Activation offers the skip, the first frame checks the
 * designer data, and update() hands presses to the derived class, whose win test calls succeed().
 * That records the solution, locks input and schedules open_fun(), which closes the view if it is
 * still the one that was solved. `move`, closing_ and the registry's flags together decide whether
 * a press gets through, so code that stops input has to give it back.
 */
#include "puzzles/frame/PuzzleFrame.hpp"

#include "core/Global.hpp"
#include "core/RemovalRule.hpp"
#include "engine/ClassInfo.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "puzzles/frame/Pieces.hpp"

namespace puzzles {

namespace {

constexpr float kSkipOfferDelay = 10.0f;

} // namespace

void PuzzleFrame::on_activated() {
    if (!global())
        return;
    if (rules_.reports_to_overlay)
        report_to_overlay();
    offer_skip();
}

void PuzzleFrame::start() {
    global();
    check_designer_data();
}

void PuzzleFrame::update() {
    engine::NodeRef target = rules_.reads_pointer ? pressed_target() : nullptr;
    if (!target)
        return;
    // Set before takes_press() is asked, so a node the puzzle refuses is remembered here too.
    current_target = target;
    if (takes_press(*target))
        on_press(*target);
}

bool PuzzleFrame::takes_press(engine::NodeRef target) const {
    return property_of(target.get()) || target.name() == "skip";
}

void PuzzleFrame::on_deactivated() {
    // Comes before the inner view test, so the skip button goes away even when the board is kept.
    hide_skip();
    // A skip offered to this visit must not show up over the room or in the next view.
    cancel_invoke("skip_visible");
    if (registry().inner_open && !rules_.resets_under_inner_view)
        return; // a container item covers the view; the puzzle must survive it
    reset_board();
}

void PuzzleFrame::validate(PuzzleReport&) const {}

std::vector<engine::SceneProblem> PuzzleFrame::validation_problems() const {
    PuzzleReport report(class_info().name);
    validate(report);
    return report.take();
}

std::vector<engine::SceneProblem> PuzzleFrame::lint_problems() const {
    std::vector<engine::SceneProblem> problems = validation_problems();
    for (std::string& message : core::RemovalRule::problems(iobj_conditions, iobj_remove))
        problems.push_back({"", node().path(), std::string(class_info().name) + ".iobj_remove",
                            std::move(message)});
    return problems;
}

void PuzzleFrame::check_designer_data() {
    const std::vector<engine::SceneProblem> problems = validation_problems();
    // Warnings leave the puzzle solvable; a single error clears solvable_, which win tests read
    // through solvable().
    solvable_ = !engine::has_errors(problems);
    const char* consequence = rules_.skip == SkipOffer::None ? " (the puzzle cannot be solved)"
                                                             : " (the puzzle can only be skipped)";
    for (const engine::SceneProblem& p : problems) {
        const std::string where = p.node_path + ": " + p.field + ": " + p.message;
        if (p.severity == engine::SceneProblemSeverity::Error)
            log().error(where + consequence);
        else
            log().warning(where);
    }
}

core::Global* PuzzleFrame::global() {
    // The search is repeated on later calls until a Global is found, and again if the handle has
    // become empty.
    if (!global_)
        global_ = core::Global::find(game());
    return global_.get();
}

core::Registry& PuzzleFrame::registry() const {
    return core::Global::registry(game());
}

int PuzzleFrame::current_zoom() const {
    return registry().current_zoom;
}

bool PuzzleFrame::clue_seen() {
    core::Global* g = global();
    // Without a Global the clue counts as not seen, so a rule that needs it refuses the solution.
    return g && g->flag(registry().seen_arr, current_zoom(), "seen_arr[current_zoom]");
}

bool PuzzleFrame::clue_holds() {
    switch (rules_.clue) {
    case ClueRule::None:
        return true;
    case ClueRule::SeenVal:
        return seen_val == 0 || clue_seen();
    case ClueRule::Always:
        return clue_seen();
    case ClueRule::UnlessSelfPuzzle:
        return self_puzzle || clue_seen();
    }
    return true;
}

engine::NodeRef PuzzleFrame::skip_button() {
    core::Global* g = global();
    return g && g->zoom_container ? g->zoom_container->child("skip") : nullptr;
}

void PuzzleFrame::show_skip() {
    if (engine::NodeRef skip = skip_button())
        skip->set_active(true);
    if (rules_.skip != SkipOffer::AfterDelayQuiet && global())
        global()->skip_ad_alert_show();
}

void PuzzleFrame::hide_skip() {
    if (engine::NodeRef skip = skip_button())
        skip->set_active(false);
}

void PuzzleFrame::report_to_overlay() {
    const int zoom = current_zoom();
    global()->test_fun(std::to_string(zoom), clue_seen(), iobj_remove, saw_another_hint);
}

void PuzzleFrame::offer_skip() {
    switch (rules_.skip) {
    case SkipOffer::None:
        return;
    case SkipOffer::AtOnce:
        hide_skip();
        // Asks for the clue flag itself and not clue_holds(), so `seen_val` and `self_puzzle` make
        // no difference here.
        if (Skip && clue_seen())
            show_skip();
        return;
    case SkipOffer::AfterDelay:
    case SkipOffer::AfterDelayQuiet:
        // With the default SeenVal rule, `seen_val` 0 lets the button come after 10 s, while
        // `seen_val` 1 needs the clue flag now: the clue is not asked for again when the delay
        // ends.
        if (Skip && clue_holds())
            invoke("skip_visible", kSkipOfferDelay);
        else
            hide_skip();
        return;
    }
}

void PuzzleFrame::skip_visible() {
    // The player may have left the view during the 10 s.
    if (node().active_in_hierarchy())
        show_skip();
}

void PuzzleFrame::skip_fun() {
    // Set before call_after(), which may run the test at once; a test such as
    // succeed_when_all_placed() reads it to pass an unfinished board.
    skip_val = true;
    if (global())
        global()->skip_adfun();
    call_after(rules_.check_operation, rules_.skip_test_delay);
}

void PuzzleFrame::skip_tapped() {
    move = false;
    skip_fun();
}

void PuzzleFrame::drop_pending_check() {
    // A skip's test must still run, and when no test is pending `move` is left as it is.
    if (skip_val || !is_invoking(rules_.check_operation))
        return;
    cancel_invoke(rules_.check_operation);
    move = true;
}

bool PuzzleFrame::succeed() {
    if (closing_)
        return true; // a second test of the same solution (a skip during the last move)
    if (!clue_holds()) {
        log().info("hint_false");
        move = true;
        return false;
    }
    log().info("sucesss");
    record_solution();
    schedule_opening();
    return true;
}

void PuzzleFrame::succeed_when_all_placed(int count, const std::function<engine::Node*(int)>& piece,
                                          const std::function<bool(int)>& placed) {
    // A skip passes over both the board and solvable(), so bad designer data does not hold it up.
    if (!skip_val) {
        int right = 0;
        // The loop goes on after a miss so that each piece's glow is brought up to date. With
        // count 3 and two placed, `right` is 2 and input comes back; with count 0 nothing is
        // missing and solvable() alone decides.
        for (int k = 1; k <= count; ++k) {
            const bool here = placed(k);
            show_glow(piece(k), here);
            right += here ? 1 : 0;
        }
        if (right < count || !solvable()) {
            move = true;
            return;
        }
    }
    succeed();
}

void PuzzleFrame::record_solution() {
    core::Global* g = global();
    if (!g)
        return;
    g->set_flag(registry().code_arr, current_zoom(), "code_arr[current_zoom]");
    if (saw_another_hint != 0)
        g->set_flag(registry().seen_arr, saw_another_hint, "saw_another_hint");
    // One save after both flags, so the unlocked hint survives a restart too.
    g->SaveGame();
    if (!iobj_remove.empty())
        g->iobj_remove_conditions(iobj_conditions, iobj_remove);
}

void PuzzleFrame::schedule_opening() {
    // The state is set before call_after(), which runs open_fun() at once when open_delay is 0;
    // setting closing_ afterwards would leave it true and shut out later presses.
    closing_ = true;
    solved_zoom_ = current_zoom();
    lock_input();
    call_after("open_fun", rules_.open_delay);
}

void PuzzleFrame::lock_input() {
    registry().mouse_enabled = false;
    // The release of the button that solved the puzzle gives input back after 0.2 s, while the
    // view may take longer to close; the player could leave it and open another meanwhile.
    if (core::Global* g = global())
        g->cancel_invoke("mouse_enab_fun");
}

void PuzzleFrame::lock_input_for(float seconds) {
    // The lock drops a pending mouse_enab_fun, so it must come before the new one is scheduled or
    // it would cancel that one too.
    lock_input();
    if (core::Global* g = global())
        g->invoke("mouse_enab_fun", seconds);
}

void PuzzleFrame::open_fun() {
    closing_ = false;
    core::Global* g = global();
    if (!g)
        return;
    // If the puzzle was solved in zoom 4 and zoom 7 is current by now, 7 is left alone:
    // mouse_enabled is given back and `zoom` keeps its value.
    if (current_zoom() != solved_zoom_) {
        log().warning(class_name() + ": the view of zoom " + std::to_string(solved_zoom_) +
                      " was left before it closed; zoom " + std::to_string(current_zoom()) +
                      " stays open");
        registry().mouse_enabled = true;
        return;
    }
    g->Play_Sound("Dooropen_snd");
    if (rules_.clears_zoom_before_closing)
        registry().zoom = false;
    close_view();
    registry().mouse_enabled = true;
    registry().zoom = false;
    if (rules_.mid_game_ad && game().app().platform() == platform::PlatformKind::Android)
        ask_for_mid_game_ad();
}

void PuzzleFrame::close_view() {
    // The operation is called by name, so a node that does not carry it ends in the error below,
    // as an empty handle does. The caller must already have made sure that there is a Global.
    if (engine::NodeRef zoom = global()->Zoom_Touch.get(); zoom && zoom->try_call("hide_show_fun"))
        return;
    log().error(class_name() + ": Global.Zoom_Touch carries no Zoom_Touch; the view stays open");
}

void PuzzleFrame::ask_for_mid_game_ad() {
    global()->call_ad_controller("ita_mid_call");
}

engine::NodeRef PuzzleFrame::pressed_target() {
    engine::Game& g = game();
    if (!g.input().pointer_went_down() || !move || closing_)
        return nullptr;
    const core::Registry& r = registry();
    const bool gate_open = rules_.input_gate == InputGate::Zoom ? r.zoom : r.mouse_enabled;
    if (!gate_open)
        return nullptr;
    return g.raycast(g.input().pointer_world().xy());
}

void PuzzleFrame::call_after(const char* operation, float delay) {
    // A delay of 0 runs the operation inside this call, before the caller's next line.
    if (delay > 0)
        invoke(operation, delay);
    else
        call(operation);
}

const std::string& PuzzleFrame::class_name() const {
    return class_info().name;
}

} // namespace puzzles
