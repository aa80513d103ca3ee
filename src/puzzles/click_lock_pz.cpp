/*
 * Lets the player toggle numbered switches and lights a lamp each time their states spell one of
 * the patterns in ans_arr. click_fun() flips a switch, pattern() writes all states as text, and
 * earn_lights() compares that text with the patterns and records matches in solve_arr. A match
 * blocks taps until the delayed check_fun(), which either succeeds or turns the switches off for
 * the next pattern. Earned lights survive that reset, so progress builds up over several rounds.
 */
#include "puzzles/click_lock_pz.hpp"

#include "engine/Describe.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "puzzles/frame/Pieces.hpp"
#include "puzzles/frame/Property.hpp"

#include <algorithm>

namespace puzzles {

namespace {

constexpr float kLightTestDelay = 0.5f;
// The size of solve_arr. Index 0 is unused because lights count from 1, which leaves room for
// lights 1 to 14.
constexpr int kLightSlots = 15;

} // namespace

void click_lock_pz::describe(engine::Describe<click_lock_pz>& d) {
    d.field("total_objects", &click_lock_pz::total_objects)
        .field("total_lights", &click_lock_pz::total_lights)
        .field("ans_arr", &click_lock_pz::ans_arr)
        .field("solve_any_order", &click_lock_pz::solve_any_order)
        .field("self_puzzle", &click_lock_pz::self_puzzle)
        .field("saw_another_hint", &click_lock_pz::saw_another_hint)
        .field("iobj_remove", &click_lock_pz::iobj_remove)
        .field("iobj_conditions", &click_lock_pz::iobj_conditions)
        .operation("check_fun", &click_lock_pz::check_fun)
        .operation("reset_fun", &click_lock_pz::reset_fun);
    describe_frame(d);
}

void click_lock_pz::start() {
    PuzzleFrame::start();
    for (int k = 1; k <= total_objects; ++k) {
        engine::NodeRef switch_node = node().child(numbered("b", k));
        if (!switch_node)
            continue;
        ensure_collider(*switch_node);
        ensure_property(*switch_node).val = k;
    }
}

// start() gives each switch it finds a Property, which is what makes it answer to taps.
bool click_lock_pz::takes_press(engine::NodeRef target) const {
    return property_of(target.get()) != nullptr;
}

void click_lock_pz::click_fun(engine::NodeRef target) {
    Property& p = ensure_property(target);
    engine::NodeRef glow = target.child("glow");
    // Where a glow exists, its visibility decides the old state and pos is rewritten from it;
    // without one, pos alone carries the state.
    const bool was_on = glow ? glow->active_self() : p.pos != 0;
    if (glow)
        glow->set_active(!was_on);
    p.pos = was_on ? 0 : 1;
    const std::string text = pattern();
    log().info("ans.." + text);
    if (!clue_holds() || !solvable())
        return; // the switches still toggle, but no light can be earned
    earn_lights(text);
}

// With three switches, the first and third on, the result is "1,0,1,". A missing switch reads as
// 0, so the text always has total_objects entries.
std::string click_lock_pz::pattern() const {
    std::string text;
    for (int k = 1; k <= total_objects; ++k) {
        const Property* p = property_of(node().child(numbered("b", k)));
        text += std::to_string(p ? p->pos : 0) + ",";
    }
    return text;
}

// Light i belongs to entry i - 1 of ans_arr. Unless any order is allowed, the loop stops at the
// first light whose predecessor is not earned: with nothing earned, a tap that spells the second
// pattern fails at i = 1 and returns at i = 2. The predecessor is read afresh on each pass, so
// equal neighbouring patterns can both be earned by one tap.
void click_lock_pz::earn_lights(const std::string& text) {
    std::array<bool, 15>& earned = solve_arr;
    const int patterns = std::min(static_cast<int>(ans_arr.size()), kLightSlots - 1);
    for (int i = 1; i <= patterns; ++i) {
        if (!solve_any_order && i > 1 && !earned[static_cast<std::size_t>(i - 1)]) {
            log().info("..return..");
            return;
        }
        if (earned[static_cast<std::size_t>(i)] || ans_arr[static_cast<std::size_t>(i - 1)] != text)
            continue;
        // Holds off further taps during the half second before check_fun(), so the matched pattern
        // stays in view.
        move = false;
        earned[static_cast<std::size_t>(i)] = true;
        if (engine::NodeRef light = node().child(numbered("light", i)))
            light->set_active(true);
        if (!is_invoking("check_fun")) // two equal patterns may light up in one tap
            invoke("check_fun", kLightTestDelay);
    }
}

// Counts only lights up to total_lights; an earned pattern beyond that number does not help to
// solve the puzzle.
int click_lock_pz::earned_lights() const {
    const std::array<bool, 15>& earned = solve_arr;
    int count = 0;
    for (int i = 1; i <= total_lights && i < kLightSlots; ++i)
        count += earned[static_cast<std::size_t>(i)] ? 1 : 0;
    return count;
}

void click_lock_pz::check_fun() {
    // The switches go back to off while solve_arr is kept, so the next pattern is entered from a
    // blank row.
    if (earned_lights() < total_lights) {
        move = true;
        reset_fun();
        return;
    }
    succeed();
}

// Glow and pos are cleared together. A glow left lit would make the next tap switch off instead of
// on, and a leftover pos would show up in pattern().
void click_lock_pz::reset_fun() {
    for (int k = 1; k <= total_objects; ++k) {
        engine::NodeRef switch_node = node().child(numbered("b", k));
        if (!switch_node)
            continue;
        if (engine::NodeRef glow = switch_node->child("glow"))
            glow->set_active(false);
        if (Property* p = property_of(switch_node))
            p->pos = 0;
    }
}

void click_lock_pz::validate(PuzzleReport& report) const {
    if (total_objects < 1)
        report.problem(node(), "total_objects", "must be at least 1");
    // With 15 lights or more, earned_lights() could reach 14 at most and check_fun() would never
    // succeed.
    if (total_lights < 1 || total_lights >= kLightSlots)
        report.problem(node(), "total_lights", "must be 1.." + std::to_string(kLightSlots - 1));
    // The glow test dereferences each switch, so it runs only once all of them are known to exist.
    if (require_numbered_children(report, node(), "b", 1, total_objects, "switches"))
        for (int k = 1; k <= total_objects; ++k)
            report.require_child(*node().child(numbered("b", k)), "glow", "glow");
    if (static_cast<int>(ans_arr.size()) < total_lights)
        report.problem(node(), "ans_arr",
                       "has " + std::to_string(ans_arr.size()) + " patterns for " +
                           std::to_string(total_lights) + " lights");
    // earn_lights() compares whole strings, so the form must be exact: for three switches "1,0,1"
    // without its last comma would never equal "1,0,1,".
    for (const std::string& text : ans_arr) {
        const std::optional<std::vector<int>> states = parse_comma_terminated(text);
        bool fits = states && static_cast<int>(states->size()) == total_objects;
        for (int s : states.value_or(std::vector<int>{}))
            fits = fits && (s == 0 || s == 1);
        if (!fits)
            report.problem(node(), "ans_arr",
                           "\"" + text + "\" is not " + std::to_string(total_objects) +
                               " switch states (0 or 1) each followed by \",\"");
    }
    // Only a warning, since earn_lights() records a match even when there is no light node to show
    // it.
    for (int i = 1; i <= total_lights && i < kLightSlots; ++i)
        if (!node().child(numbered("light", i)))
            report.warning(node(), "lights", "\"" + numbered("light", i) + "\" is missing");
}

} // namespace puzzles
