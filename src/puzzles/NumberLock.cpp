/*
 * Turns each released button into a change of the entry, then tests the entry a moment later.
 * click_fun switches mouse_enabled off and hands the press to the handler of the current mode;
 * three modes keep numbers in val_arr, while the sequence mode collects button numbers in
 * val_get_arr. check_fun turns the entry into text and compares it with answer, and each way out
 * of the test that leaves the lock closed has to bring input back, directly or through
 * lock_input_for.
 */
#include "puzzles/NumberLock.hpp"

#include "core/Global.hpp"
#include "engine/ClassRegistry.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "puzzles/frame/Pieces.hpp"
#include "puzzles/frame/Property.hpp"

namespace puzzles {

namespace {

// As long as the dial's turn and the squeeze (0.1 s down, 0.1 s back), so the test does not come
// before their time is up.
constexpr float kPressTestDelay = 0.2f;
// Serves as the seconds of one loader fill and also as the factor 0.5 in the step size in
// sequence_entry, so a new value changes how far each press fills the loader as well as how fast.
constexpr float kLoaderStep = 0.5f;
constexpr int kSumView = 101;
// The HUD button class every lock button carries (it forwards releases to click_fun).
constexpr const char* kHudButtonClass = "Click_fun";

bool has_component_named(engine::NodeRef node, std::string_view class_name) {
    for (const auto& c : node.components())
        if (c->class_info().name == class_name)
            return true;
    return false;
}

void show_child(engine::NodeRef parent, int index, bool shown) {
    // A negative index would turn into a huge number in the cast to an unsigned type.
    if (index < 0)
        return;
    if (engine::NodeRef child = parent.child(static_cast<std::size_t>(index)))
        child->set_active(shown);
}

void show_named(engine::NodeRef parent, std::string_view name, bool shown) {
    if (engine::NodeRef child = parent.child(name))
        child->set_active(shown);
}

} // namespace

void NumberLock::describe(engine::Describe<NumberLock>& d) {
    d.field("answer", &NumberLock::answer)
        .field("saw_another_hint", &NumberLock::saw_another_hint)
        .field("iobj_remove", &NumberLock::iobj_remove)
        .field("iobj_conditions", &NumberLock::iobj_conditions)
        .field("rot_angle", &NumberLock::rot_angle)
        .field("order_click", &NumberLock::order_click)
        .field("loader", &NumberLock::loader)
        .field("click_count", &NumberLock::click_count)
        .field("click_eff", &NumberLock::click_eff)
        .field("order_click_blink_effect", &NumberLock::order_click_blink_effect)
        .field("Skip", &NumberLock::Skip)
        .operation("check_fun", &NumberLock::check_fun);
    describe_frame(d);
}

// The order of the tests decides when several flags are set: with order_click and a rot_angle of
// 90 the lock is a sequence, and the angle is ignored.
NumberLock::Mode NumberLock::mode() const {
    if (order_click)
        return Mode::Sequence;
    if (click_count)
        return Mode::Counter;
    if (rot_angle != 0)
        return Mode::Dial;
    return Mode::DigitWheel;
}

std::vector<engine::NodeRef> NumberLock::buttons() const {
    std::vector<engine::NodeRef> found;
    // The child count bounds the search, since the lock cannot hold more buttons than children.
    // Gaps are skipped, and the result is in rising number order, which validate relies on to read
    // the highest number from the last entry.
    const int children = static_cast<int>(node().child_count());
    for (int k = 1; k <= children; ++k)
        if (engine::NodeRef button = node().child(numbered("b", k)))
            found.push_back(button);
    return found;
}

void NumberLock::start() {
    PuzzleFrame::start();
    // set_up_button counts upwards from here, so a second start does not double the total that
    // entered_values reads.
    total_buttons = 0;
    if (!game().classes().find(kHudButtonClass))
        log().info(std::string(kHudButtonClass) + ": not available in this build yet");
    for (engine::NodeRef button : buttons())
        set_up_button(*button, *number_after(button->name()));
    if (loader)
        if (engine::NodeRef image = loader_image())
            ensure_property(*image);
}

void NumberLock::set_up_button(engine::NodeRef button, int k) {
    ++total_buttons;
    // Adds the HUD class only where the button lacks it, so that one release is not forwarded
    // twice.
    if (!has_component_named(button, kHudButtonClass) && game().classes().find(kHudButtonClass))
        button.add_component(kHudButtonClass);
    Property& p = ensure_property(button);
    // val holds the button number, which is also its index in val_arr; the dial and digit wheel
    // handlers find their slot through it.
    p.val = k;
    p.pro = engine::round_half_even(button.local_euler().z);
    if (mode() == Mode::Dial && value_slot(k))
        val_arr[static_cast<std::size_t>(k)] = dial_start_value(p);
}

int NumberLock::dial_start_value(const Property& p) const {
    // A dial standing at angle 0 enters its pos as the value instead of 0. With pos 180, an
    // untouched upright dial counts as 180.
    if (p.pro != 0)
        return p.pro;
    return p.pos;
}

engine::NodeRef NumberLock::loader_image() const {
    return node().find("bg/loader");
}

void NumberLock::click_fun(engine::NodeRef clk_node) {
    core::Global* g = global();
    if (!g || g->flag(registry().code_arr, current_zoom(), "code_arr[current_zoom]"))
        return;
    Property* p = property_of(clk_node.get());
    // Tested before mouse_enabled is switched off, because this way out schedules no check_fun
    // that could switch it on again.
    if (!p) {
        log().error(class_name() + ": " + clk_node.path() + " is no button of this lock");
        return;
    }
    registry().mouse_enabled = false;
    g->Play_Sound("Clk_snd");
    switch (mode()) {
    case Mode::Sequence:
        press_in_sequence(clk_node);
        break;
    case Mode::Counter:
        press_counter(clk_node);
        break;
    case Mode::Dial:
        press_dial(clk_node, *p);
        break;
    case Mode::DigitWheel:
        press_digit_wheel(clk_node, *p);
        break;
    }
    if (click_eff)
        squeeze(clk_node);
    invoke("check_fun", kPressTestDelay);
}

void NumberLock::press_in_sequence(engine::NodeRef button) {
    if (order_click_blink_effect) {
        engine::TweenManager& tweens = game().tweens();
        // Stops a blink left from an earlier press, so that two fades do not work on the same
        // sprite. The squeeze is started later, in click_fun, and is not affected.
        tweens.kill(button);
        tweens.sequence()
            .append(tweens.fade_sprite(button, 1, 0.1f))
            .append_interval(0.1f)
            .append(tweens.fade_sprite(button, 0, 0.1f))
            .target(button);
    }
    show_named(button, "top", false);
    show_named(button, "bot", true);
    // Stores the number as text without the "b", in the form sequence_entry joins with commas.
    val_get_arr.push_back(button.name().substr(1));
}

void NumberLock::press_counter(engine::NodeRef button) {
    const std::optional<int> k = number_after(button.name());
    // The count only rises: neither a further press nor a failed test lowers it, so a button
    // pressed too often stays wrong until reset_board clears the slots.
    if (k && value_slot(*k))
        ++val_arr[static_cast<std::size_t>(*k)];
}

void NumberLock::press_dial(engine::NodeRef button, Property& p) {
    p.pro += rot_angle;
    // A pos other than 0 is the largest angle of the dial. With rot_angle 60 and pos 180 the
    // values run 60, 120, 180; the next sum, 240, is too large, so the node jumps to 0 and turns
    // to 60 again.
    if (p.pos != 0 && p.pro > p.pos) {
        button.set_local_euler({0, 0, 0});
        p.pro = rot_angle;
    }
    // A full turn is stored as 0, so the entered text holds "0," and not "360,".
    if (p.pro % 360 == 0)
        p.pro = 0;
    if (value_slot(p.val))
        val_arr[static_cast<std::size_t>(p.val)] = p.pro;
    game().tweens().rotate(button, {0, 0, static_cast<float>(p.pro)}, 0.2f);
}

void NumberLock::press_digit_wheel(engine::NodeRef button, const Property& p) {
    if (!value_slot(p.val))
        return;
    int& value = val_arr[static_cast<std::size_t>(p.val)];
    // The value is also the index of the picture on show, so the old picture has to be hidden
    // before the value changes.
    show_child(button, value, false);
    ++value;
    // With ten pictures the indexes run from 0 to 9, and a press on 9 goes back to 0.
    if (value > static_cast<int>(button.child_count()) - 1)
        value = 0;
    show_child(button, value, true);
}

void NumberLock::squeeze(engine::NodeRef button) {
    engine::TweenManager& tweens = game().tweens();
    // The size at this moment is the one the button returns to. Starting a squeeze while another
    // is running would make the smaller size permanent.
    const engine::Vec3 scale = button.local_scale();
    tweens.sequence()
        .append(tweens.scale(button, {scale.x * 0.8f, scale.y * 0.8f, scale.z}, 0.1f))
        .append(tweens.scale(button, scale, 0.1f))
        .target(button);
}

void NumberLock::check_fun() {
    core::Global* g = global();
    if (!g)
        return;
    // A skip passes over the comparison with answer, but not over the clue test below.
    if (!skip_val) {
        if (!solvable()) {
            reset_sequence();
            registry().mouse_enabled = true;
            return;
        }
        const std::optional<std::string> entered =
            mode() == Mode::Sequence ? sequence_entry() : entered_values();
        // sequence_entry has already arranged for input to return, so nothing is left to do here.
        if (!entered)
            return;
        // In this view the sums are enough: an arrangement that meets them sets skip_val and
        // passes even if its text differs from answer.
        if (current_zoom() == kSumView && sums_of_view_101_hold())
            skip_val = true;
        // The entry is kept here, so dials, counters and wheels stay as they are, and a right but
        // unfinished sequence without a loader can grow with the next press.
        if (*entered != answer && !skip_val) {
            registry().mouse_enabled = true;
            return;
        }
    }
    if (!clue_seen()) {
        val_get_arr.clear();
        log().info("Please Watch Hint...." + std::to_string(current_zoom()));
        registry().mouse_enabled = true;
        return;
    }
    log().info("sucessss...zoom..." + std::to_string(current_zoom()));
    record_solution();
    schedule_opening();
}

std::optional<std::string> NumberLock::sequence_entry() {
    std::string entered;
    for (const std::string& pressed : val_get_arr)
        entered += pressed + ",";
    const bool clue = clue_seen();
    if (!clue)
        log().info("Please Watch hint..." + std::to_string(current_zoom()));
    // Tests whether the presses so far are the beginning of answer. For "3,1,2," the presses 3 and
    // 1 give "3,1," and go on, while 3 and 2 give "3,2," and reset. The comma after each number
    // keeps button 1 from matching the start of "12,". An entry longer than answer compares as
    // unequal.
    if (answer.compare(0, entered.size(), entered) != 0 || !clue) {
        reset_sequence();
        if (loader) {
            fill_loader(0);
            lock_input_for(kLoaderStep);
        } else {
            registry().mouse_enabled = true;
        }
        return std::nullopt;
    }
    if (loader) {
        // A one-digit number and its comma take two characters, so the length times 0.5 is the
        // number of presses. For "3,1,2," the step is 1 / (6 * 0.5), a third, and three right
        // presses fill the loader.
        fill_loader(loader_progress_ + 1.0f / (static_cast<float>(answer.size()) * kLoaderStep));
        lock_input_for(kLoaderStep);
        if (entered != answer)
            return std::nullopt;
    }
    return entered;
}

void NumberLock::fill_loader(float progress) {
    // Kept apart from the image, whose own amount lags behind while a fill is running; the next
    // step adds to this target value.
    loader_progress_ = progress;
    engine::NodeRef image = loader_image();
    if (!image)
        return;
    // Earlier fills stop first, so the new one is the one that stays.
    game().tweens().kill(*image);
    game().tweens().fill_image(*image, progress, kLoaderStep);
}

// Reads the slots from 1 to total_buttons, which fits the buttons only if their numbers have no
// gaps. Values 2, 0 and 4 give "2,0,4,".
std::string NumberLock::entered_values() const {
    std::string entered;
    for (int k = 1; k <= total_buttons && value_slot(k); ++k)
        entered += std::to_string(val_arr[static_cast<std::size_t>(k)]) + ",";
    return entered;
}

bool NumberLock::sums_of_view_101_hold() const {
    // Reads slots 1 to 12 whatever the number of buttons; a slot that no button has written holds
    // 0.
    auto x = [this](int k) { return val_arr[static_cast<std::size_t>(k)]; };
    return x(1) + x(2) + x(3) == 6 && x(4) + x(5) + x(6) == 7 && x(7) + x(8) + x(9) == 8 &&
           x(1) + x(4) + x(10) == 8 && x(2) + x(5) + x(7) == 9 && x(3) + x(8) + x(11) == 7 &&
           x(6) + x(9) + x(12) == 6;
}

// Undoes what press_in_sequence did to the looks of the buttons along with the list, so the two
// never disagree after a wrong entry.
void NumberLock::reset_sequence() {
    val_get_arr.clear();
    for (engine::NodeRef button : buttons()) {
        show_named(*button, "top", true);
        show_named(*button, "bot", false);
    }
}

void NumberLock::reset_board() {
    // Has to run before val_arr is cleared, since the values tell which pictures are on show.
    // Hiding comes before showing, so a wheel already at 0 ends up visible.
    if (mode() == Mode::DigitWheel)
        for (engine::NodeRef button : buttons()) {
            const Property* p = property_of(button);
            if (p && value_slot(p->val))
                show_child(*button, val_arr[static_cast<std::size_t>(p->val)], false);
            show_child(*button, 0, true);
        }
    val_get_arr.clear();
    val_arr.assign(kValueSlots, 0);
    if (mode() == Mode::Sequence) {
        loader_progress_ = 0;
        if (engine::NodeRef image = loader_image(); image && image->image()) {
            game().tweens().kill(*image);
            image->image()->fill_amount = 0;
        }
        reset_sequence();
    }
    if (mode() == Mode::Dial)
        for (engine::NodeRef button : buttons()) {
            Property& p = ensure_property(*button);
            // Takes the angle from the Property's rotation, because the node itself has been
            // turned by presses. The slot is filled again afterwards, as the clearing above left
            // it at 0 even where dial_start_value gives another number.
            p.pro = engine::round_half_even(p.rotation.z);
            button->set_local_euler({0, 0, static_cast<float>(p.pro)});
            if (value_slot(p.val))
                val_arr[static_cast<std::size_t>(p.val)] = dial_start_value(p);
        }
}

void NumberLock::validate(PuzzleReport& report) const {
    const std::vector<engine::NodeRef> found = buttons();
    if (found.empty()) {
        report.problem(node(), "buttons", "has no buttons \"b1\", \"b2\", ...");
        return;
    }
    const int highest = *number_after(found.back()->name());
    // Fewer buttons than the highest number means a gap: b1, b2 and b4 are three buttons with a
    // highest number of 4, so b3 is reported.
    if (static_cast<int>(found.size()) < highest)
        require_numbered_children(report, node(), "b", 1, highest, "buttons");
    if (highest >= kValueSlots)
        report.problem(*found.back(), "buttons", "numbers above 96 have no value slot");
    validate_answer(report, found);
    if (mode() == Mode::Sequence)
        for (engine::NodeRef button : found)
            for (const char* look : {"top", "bot"})
                if (!button->child(look))
                    report.warning(*button, look, "is missing: the press cannot be seen");
    if (loader && !(loader_image() && loader_image()->image()))
        report.warning(node(), "loader", "\"bg/loader\" is missing or has no image");
}

void NumberLock::validate_answer(PuzzleReport& report,
                                 const std::vector<engine::NodeRef>& found) const {
    if (answer.empty()) {
        report.problem(node(), "answer", "is empty");
        return;
    }
    const std::optional<std::vector<int>> values = parse_comma_terminated(answer);
    if (!values) {
        report.problem(node(), "answer",
                       "\"" + answer + "\" is not a list of numbers each followed by \",\"");
        return;
    }
    // Here the values are button numbers, and one button may occur several times, so their count
    // is not compared with the number of buttons.
    if (mode() == Mode::Sequence) {
        for (int pressed : *values)
            if (!node().child(numbered("b", pressed)))
                report.problem(node(), "answer",
                               "names button b" + std::to_string(pressed) + ", which is missing");
        return;
    }
    // In the other modes the values pair up with the buttons by position, which the loop below
    // needs to index both lists with i.
    if (values->size() != found.size()) {
        report.problem(node(), "answer",
                       "has " + std::to_string(values->size()) + " values for " +
                           std::to_string(found.size()) + " buttons");
        return;
    }
    if (mode() != Mode::DigitWheel)
        return;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const int pictures = static_cast<int>(found[i]->child_count());
        // A wheel with ten pictures can show 0 to 9, so a 10 in answer could never be entered.
        if ((*values)[i] < 0 || (*values)[i] >= pictures)
            report.problem(*found[i], "answer",
                           "value " + std::to_string((*values)[i]) + " cannot be shown with " +
                               std::to_string(pictures) + " pictures");
    }
}

} // namespace puzzles
