/*
 * Takes a room spot from the first tap to its reveal. start() shows a spot already solved as
 * opened and makes any other ready for taps. A tap marks clues, tests the end conditions and,
 * unless they hold, opens the close-up and records the spot in the shared current_zoom_mc.
 * hide_show_fun later finds that spot again, closes its close-up and schedules the reveal and,
 * where char_scale is set, the ending. Registry flags and numbers such as code_arr and
 * current_zoom link these steps.
 */
#include "navigation/Zoom_Touch.hpp"

#include "core/Custom_Script.hpp"
#include "core/DesignerText.hpp"
#include "core/Global.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "navigation/OpenLook.hpp"
#include "navigation/SeenClues.hpp"

namespace navigation {

namespace {

// Only the count matters: the first 4 characters are skipped unread, so "zoom12" gives 12.
constexpr std::size_t kSpotPrefix = 4; // "zoom"
constexpr float kEndingDelay = 3.0f;
constexpr float kCompletionPageDelay = 2.0f;
constexpr float kCharGrowTime = 0.5f;
constexpr float kBannerTime = 1.0f;
constexpr float kBannerScale = 100.0f;
constexpr float kBackdropScale = 100.0f;

// Ties a word to the registry array it tests through a pointer to member, so one loop serves all
// of them. The message in condition_problem spells the words out again and has to follow a change
// here.
struct ConditionKeyword {
    const char* word;
    core::Flags core::Registry::*flags;
};
constexpr ConditionKeyword kConditionKeywords[] = {
    {"obj", &core::Registry::obj_arr},
    {"seen", &core::Registry::seen_arr},
    {"code", &core::Registry::code_arr},
    {"door", &core::Registry::door_arr},
};

bool has_keyword(std::string_view condition) {
    for (const ConditionKeyword& k : kConditionKeywords)
        if (condition.find(k.word) != std::string_view::npos)
            return true;
    return false;
}

// The one run of digits in a condition ("obj12" -> 12); nothing when there is none or more.
std::optional<int> condition_number(std::string_view condition) {
    const std::size_t first = condition.find_first_of("0123456789");
    if (first == std::string_view::npos)
        return std::nullopt;
    // In "obj12" the digits start at 3 and run to the end, so end becomes 5 and the slice is "12".
    std::size_t end = condition.find_first_not_of("0123456789", first);
    if (end == std::string_view::npos)
        end = condition.size();
    // A second run of digits, as in "obj1door2", makes the number ambiguous, so none is returned.
    if (condition.find_first_of("0123456789", end) != std::string_view::npos)
        return std::nullopt;
    return core::DesignerText::number_after(condition.substr(first, end - first), 0);
}

// Why a condition of zoom_end_conditions can never hold as written, or nothing.
std::optional<std::string> condition_problem(std::string_view condition) {
    const std::optional<int> number = condition_number(condition);
    // "seen104" passes; "seen105" fails on the range and "door" for want of a number.
    if (has_keyword(condition) && number && core::Registry::in_range(*number))
        return std::nullopt;
    return "the condition \"" + std::string(condition) +
           "\" is not obj, seen, code or door with one number from 0 to 104";
}

} // namespace

// zoom_num and solved_zoom are left out because code sets them. The three strings passed to invoke
// below also appear here as operation names, so a rename has to touch both places.
void Zoom_Touch::describe(engine::Describe<Zoom_Touch>& d) {
    d.field("seen_true", &Zoom_Touch::seen_true)
        .field("zoom_end_conditions", &Zoom_Touch::zoom_end_conditions)
        .field("char_scale", &Zoom_Touch::char_scale)
        .field("hide_show_time", &Zoom_Touch::hide_show_time)
        .field("quick_object_show", &Zoom_Touch::quick_object_show)
        .field("hide_arr", &Zoom_Touch::hide_arr)
        .field("show_arr", &Zoom_Touch::show_arr)
        .operation("condition_fun", &Zoom_Touch::condition_fun)
        .operation("hide_show_fun", &Zoom_Touch::hide_show_fun)
        .operation("hide_show_time_fun", &Zoom_Touch::hide_show_time_fun)
        .operation("game_complete_fun", &Zoom_Touch::game_complete_fun)
        .operation("congrts_page", &Zoom_Touch::congrts_page);
}

std::string Zoom_Touch::where() const {
    return "Zoom_Touch on " + node().path();
}

std::optional<std::string> Zoom_Touch::zoom_num_problem(int& number) const {
    number = zoom_num;
    // Zero stands for "not set yet", so the name is read: "zoom7" gives 7. A spot named "zoom0"
    // keeps 0 and has its name read again on each call.
    if (number == 0) {
        const std::optional<int> parsed =
            core::DesignerText::number_after(node().name(), kSpotPrefix);
        if (!parsed)
            return "the node name \"" + node().name() +
                   "\" carries no number after its first 4 characters";
        number = *parsed;
    }
    if (!core::Registry::in_range(number))
        return "zoom number " + std::to_string(number) + " is outside 0 to 104";
    return std::nullopt;
}

// Stores the number only once it has passed the checks. Code that indexes a flag array with
// zoom_num relies on this having returned true first.
bool Zoom_Touch::take_zoom_num() {
    int number = 0;
    if (const auto problem = zoom_num_problem(number)) {
        log().error(where() + ": " + *problem + "; the spot does nothing");
        return false;
    }
    zoom_num = number;
    return true;
}

std::vector<engine::SceneProblem> Zoom_Touch::lint_problems() const {
    std::vector<engine::SceneProblem> problems;
    const auto add = [&](const char* field, std::string message) {
        problems.push_back(
            {"", node().path(), std::string("Zoom_Touch.") + field, std::move(message)});
    };
    // The number goes into a local, so linting leaves zoom_num as it was.
    int number = 0;
    if (auto problem = zoom_num_problem(number))
        add("zoom_num", std::move(*problem));
    for (std::string& message : SeenClues::problems(seen_true))
        add("seen_true", std::move(message));
    // The same test as in condition_fun: empty and "0" both mean that there are no conditions.
    // Without it, "0" would be reported for lacking a keyword.
    if (!zoom_end_conditions.empty() && zoom_end_conditions != "0")
        for (const std::string_view condition :
             core::DesignerText::split_commas(zoom_end_conditions))
            if (auto problem = condition_problem(condition))
                add("zoom_end_conditions", std::move(*problem));
    return problems;
}

void Zoom_Touch::start() {
    usable_ = take_zoom_num();
    if (!usable_)
        return;
    const core::Registry& r = core::Global::registry(game());
    // code_arr holds the solved state that outlasts this component; solved_zoom is not consulted
    // here.
    if (r.code_arr[static_cast<std::size_t>(zoom_num)]) {
        OpenLook::show_opened(node());
        OpenLook::disable_collider(node());
        OpenLook::apply_lists(hide_arr, show_arr);
        return;
    }
    OpenLook::show_closed(node());
    OpenLook::ensure_collider(node());
}

void Zoom_Touch::set_cursor(int entry) {
    if (core::Global::registry(game()).menu_open)
        return;
    core::Global* global = core::Global::find(game());
    if (!global)
        return;
    if (auto* custom = global->on<core::Custom_Script>(global->Custom_Script))
        custom->set_cursor(entry);
    else
        log().error(where() + ": Global has no Custom_Script for the cursor");
}

void Zoom_Touch::on_pointer_enter() {
    if (usable_)
        set_cursor(1);
}

void Zoom_Touch::on_pointer_exit() {
    if (usable_)
        set_cursor(0);
}

void Zoom_Touch::on_pointer_click() {
    if (!usable_)
        return;
    core::Registry& r = core::Global::registry(game());
    if (r.menu_open)
        return;
    core::Global* global = core::Global::find(game());
    if (!global)
        return;
    // The save comes before the next gate, so a tap on a spot that is already solved, or made
    // while the mouse is disabled, still saves.
    global->SaveGame();
    if (!r.mouse_enabled || r.code_arr[static_cast<std::size_t>(zoom_num)])
        return;
    // Clues are marked before the conditions are tested, so this very tap can meet them: with
    // seen_true "4" and the condition "seen4", the spot is solved at once.
    SeenClues::mark(*global, seen_true, where());
    condition_fun();
    // When the conditions hold, condition_fun has already disabled the collider and no close-up is
    // opened.
    if (solved_zoom)
        return;
    open_close_up(*global);
}

// A missing container and a missing child end in the same error and a null result. Callers test
// each result by itself, so one absent child does not stop the others from being switched.
engine::NodeRef Zoom_Touch::zoom_child(core::Global& global, const std::string& name) const {
    engine::NodeRef found = global.zoom_container ? global.zoom_container->child(name) : nullptr;
    if (!found)
        log().error(where() + ": the zoom container has no child \"" + name + "\"");
    return found;
}

void Zoom_Touch::open_close_up(core::Global& global) {
    core::Registry& r = global.registry();
    // current_zoom and current_zoom_mc belong together: on closing, the first names the close-up
    // to hide and the second finds the spot to reveal.
    r.current_zoom = zoom_num;
    r.zoom = true;
    shared<Zoom_TouchShared>().current_zoom_mc = node().get();
    log().info("zoom_num" + std::to_string(zoom_num));
    // Sets the entry that on_pointer_exit would set, so the hover cursor does not depend on an
    // exit event once the room is hidden.
    set_cursor(0);
    global.hide("Menu");
    // close_after_solution builds this name again from current_bg; if the number changed in
    // between, a different background would come back.
    global.hide("Bg" + std::to_string(r.current_bg));
    global.hide("inventory/left_arw");
    global.hide("inventory/right_arw");
    if (engine::NodeRef backdrop = zoom_child(global, "bg")) {
        backdrop->set_active(true);
        fit_backdrop(global, *backdrop);
    }
    if (engine::NodeRef close = zoom_child(global, "zoom_close"))
        close->set_active(true);
    if (engine::NodeRef close_up = zoom_child(global, "zoom" + std::to_string(zoom_num)))
        close_up->set_active(true);
}

void Zoom_Touch::fit_backdrop(core::Global& global, engine::NodeRef backdrop) {
    const core::Registry& r = global.registry();
    const float s = r.ss_scale;
    if (game().app().platform() != platform::PlatformKind::Android) {
        backdrop.set_local_scale({kBackdropScale * s, kBackdropScale * s, kBackdropScale * s});
        return;
    }
    // A reference into the shared state, where 0 means not worked out yet. The value must be kept,
    // because it is derived from the backdrop's own scale, which the last line overwrites; working
    // it out again at the next opening would stretch an already stretched picture.
    float& stretch = shared<Zoom_TouchShared>().zoombg_scaleX;
    if (stretch == 0) {
        if (r.screen_fit <= 0) {
            log().error(where() + ": screen_fit " + std::to_string(r.screen_fit) +
                        " cannot fit the close-up backdrop; it keeps the plain scale");
            // Storing a non-zero value also means that this error is logged once, not at each
            // opening.
            stretch = kBackdropScale;
        } else {
            // With a backdrop x scale of 100 and a screen_fit of 0.8, this gives 100 * 100 / 80 =
            // 125, so x is a quarter wider than y and z.
            stretch = backdrop.local_scale().x * 100 / (r.screen_fit * 100);
        }
        log().info("zoom bg scale " + std::to_string(stretch * s) + " zoombg_scaleX " +
                   std::to_string(stretch) + " ss_scale " + std::to_string(s));
    }
    backdrop.set_local_scale({stretch * s, kBackdropScale * s, kBackdropScale * s});
}

bool Zoom_Touch::condition_holds(core::Global& global, std::string_view condition, int position) {
    const std::optional<int> number = condition_number(condition);
    if (const auto problem = condition_problem(condition)) {
        log().error(where() + ": zoom_end_conditions \"" + zoom_end_conditions + "\": " + *problem +
                    "; it does not hold");
        return false;
    }
    // The number can be dereferenced here because condition_problem lets a condition through only
    // if it has one.
    log().info(std::string(condition) + "..." + std::to_string(position) + "...true..." +
               std::to_string(*number));
    const core::Registry& r = global.registry();
    // "seen12" looks at seen_arr[12]. If the text holds several keywords, one set flag among them
    // is enough.
    for (const ConditionKeyword& k : kConditionKeywords)
        if (condition.find(k.word) != std::string_view::npos &&
            (r.*k.flags)[static_cast<std::size_t>(*number)])
            return true;
    return false;
}

void Zoom_Touch::condition_fun() {
    // Cleared first, so a spot without conditions counts as unsolved and its tap goes on to open
    // the close-up.
    solved_zoom = false;
    if (zoom_end_conditions.empty() || zoom_end_conditions == "0")
        return;
    core::Global* global = core::Global::find(game());
    if (!global)
        return;
    bool all_hold = true;
    int position = 0;
    // condition_holds stands left of the &&, so it runs for each condition even after one has
    // failed, and every malformed one gets logged. "obj12,seen4" needs both flags.
    for (const std::string_view condition : core::DesignerText::split_commas(zoom_end_conditions))
        all_hold = condition_holds(*global, condition, position++) && all_hold;
    if (!all_hold)
        return;
    log().info("disabledd");
    solved_zoom = true;
    OpenLook::disable_collider(node());
}

Zoom_Touch* Zoom_Touch::current_spot() const {
    const engine::Handle<engine::Node>& current = shared<Zoom_TouchShared>().current_zoom_mc;
    return current ? current->get_component<Zoom_Touch>() : nullptr;
}

void Zoom_Touch::hide_show_fun() {
    core::Global* global = core::Global::find(game());
    if (!global)
        return;
    Zoom_Touch* spot = current_spot();
    if (!spot) {
        log().error("Zoom_Touch.hide_show_fun: no close-up has been opened; nothing to close");
        return;
    }
    // From here on node() is the solved spot, not the instance that was called, so the delayed
    // calls are scheduled on that spot.
    spot->close_after_solution(*global);
}

void Zoom_Touch::close_after_solution(core::Global& global) {
    core::Registry& r = global.registry();
    // The room entry below must see a room, not the close-up it replaces.
    r.zoom = false;
    global.show("Menu");
    for (const char* name : {"bg", "zoom_close"})
        if (engine::NodeRef child = zoom_child(global, name))
            child->set_active(false);
    if (engine::NodeRef close_up = zoom_child(global, "zoom" + std::to_string(r.current_zoom)))
        close_up->set_active(false);
    global.show("Bg" + std::to_string(r.current_bg));
    global.open_eff_fun(node());
    OpenLook::disable_collider(node());
    // Without an animation nothing would take the panel away, so it is hidden at once; otherwise
    // it stays active for the clip to be seen.
    if (!OpenLook::play_panel_animation(node()))
        OpenLook::set_child_active(node(), "panel", false);
    // The ending's delays add up: congrts_page follows after 3 + 2 = 5, counted from this close.
    if (char_scale != 0)
        invoke("game_complete_fun", kEndingDelay);
    invoke("hide_show_time_fun", hide_show_time);
    // Brings the opened content forward; the hide and show lists still wait for
    // hide_show_time_fun.
    if (quick_object_show)
        OpenLook::set_child_active(node(), "object", true);
}

void Zoom_Touch::hide_show_time_fun() {
    OpenLook::show_opened(node());
    OpenLook::apply_lists(hide_arr, show_arr);
}

bool Zoom_Touch::ending_reached() {
    // The order matters: testing char_scale first keeps ordinary spots from logging a bad name
    // here, and take_zoom_num must set and check zoom_num before it is used as an index. It also
    // lets this work before start() has run.
    return char_scale != 0 && take_zoom_num() &&
           core::Global::registry(game()).code_arr[static_cast<std::size_t>(zoom_num)];
}

void Zoom_Touch::resume_ending() {
    // Nothing is left to play; the completion screen opens the gate again.
    core::Global::registry(game()).mouse_enabled = false;
    // Called directly, so a resumed ending skips both the closing steps and kEndingDelay.
    game_complete_fun();
}

void Zoom_Touch::game_complete_fun() {
    core::Global* global = core::Global::find(game());
    if (!global)
        return;
    global->Play_Sound("Gameover_snd");
    engine::TweenManager& tweens = game().tweens();
    if (engine::NodeRef figure = node().child("char")) {
        figure->set_active(true);
        tweens.scale(*figure, char_scale, kCharGrowTime);
    }
    if (engine::NodeRef banner = global->canvas_find("complete")) {
        // Read before the banner is moved, because this is where the tween has to end: the banner
        // starts at the spot with zero scale and flies to its own place while growing.
        const engine::Vec3 home = banner->local_position();
        banner->set_active(true);
        banner->set_world_position(node().world_position());
        banner->set_local_scale({0, 0, 0});
        tweens.move_local(*banner, {home.x, home.y, 0}, kBannerTime);
        tweens.scale(*banner, kBannerScale, kBannerTime);
    } else {
        log().error(where() + ": the canvas has no completion banner \"complete\"");
    }
    // Stands outside the banner branch, so the completion screen follows even when the banner is
    // missing.
    invoke("congrts_page", kCompletionPageDelay);
}

void Zoom_Touch::congrts_page() {
    if (core::Global* global = core::Global::find(game()))
        global->show_completion_screen();
}

} // namespace navigation
