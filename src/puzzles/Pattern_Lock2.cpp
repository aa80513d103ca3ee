/*
 * Runs a lock opened by dragging one line through numbered dots. The dots are separate components
 * acting on one shared PatternLockPath, so a press on b1 opens the path and whichever dot is hit
 * next can continue it. Dragging moves the far end of the newest dot's segment; entering a
 * permitted dot pins that end to it and starts a segment there. Releasing the pointer either
 * records the solution and schedules the opening, or wipes the path from the dots so that the next
 * attempt starts at b1 again.
 */
#include "puzzles/Pattern_Lock2.hpp"

#include "core/Global.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "puzzles/frame/Pieces.hpp"
#include "puzzles/frame/Property.hpp"

namespace puzzles {

namespace {

constexpr float kLineWidth = 0.2f;
constexpr float kLineZ = -10;

// Line points are local to the dot; the path is laid out in world space.
void set_line_point(engine::NodeRef dot, std::size_t index, engine::Vec3 world) {
    engine::LineStrip* line = dot.line();
    if (!line)
        return;
    if (line->points.size() <= index)
        line->points.resize(index + 1);
    // A dot shrunk to nothing draws nothing; its point stays where it was.
    if (const std::optional<engine::Vec3> local = dot.world_to_local(world))
        line->points[index] = *local;
}

engine::Vec3 at_line_depth(engine::NodeRef n) {
    engine::Vec3 p = n.world_position();
    p.z = kLineZ;
    return p;
}

} // namespace

void Pattern_Lock2::describe(engine::Describe<Pattern_Lock2>& d) {
    d.field("available_paths", &Pattern_Lock2::available_paths)
        .operation("reset_fun", &Pattern_Lock2::reset_fun);
    describe_frame(d);
}

void Pattern_Lock2::start() {
    PuzzleFrame::start();
    ensure_collider(node());
    ensure_property(node());
    engine::LineStrip& line = node().line() ? *node().line() : node().add_line();
    line.start_width = kLineWidth;
    line.end_width = kLineWidth;
    // Points left in an existing strip are dropped, leaving one on the dot: a segment has no
    // length until a drag or an entered dot sets point 1.
    line.points.clear();
    set_line_point(node(), 0, at_line_depth(node()));
}

engine::NodeRef Pattern_Lock2::dot(int k) const {
    engine::NodeRef parent = node().parent();
    return parent ? parent->child(numbered("b", k)) : nullptr;
}

bool Pattern_Lock2::on_path() const {
    const Property* p = property_of(node().get());
    return p && p->val != 0;
}

// Makes this dot the end of the path: val and the circle mark it as used, and line moves to it so
// that later drags stretch this dot's segment.
void Pattern_Lock2::join_path() {
    PatternLockPath& shared_path = path();
    shared_path.current_mc = node().get();
    shared_path.touch_str += node().name();
    ensure_property(node()).val = 1;
    shared_path.line = node().get();
    if (engine::NodeRef circle = node().child("circle"))
        circle->set_active(true);
}

void Pattern_Lock2::on_pointer_down() {
    if (node().name() != "b1" || closing())
        return; // a press while the solved lock closes would clear the drawn path
    PatternLockPath& shared_path = path();
    shared_path.last_mc = nullptr;
    shared_path.connect_click = true;
    shared_path.current_mc = node().get();
    // A b1 already on the path is not joined again, which would add its name to touch_str twice.
    if (!on_path())
        join_path();
}

void Pattern_Lock2::on_pointer_drag() {
    PatternLockPath& shared_path = path();
    if (!shared_path.connect_click || !shared_path.current_mc || !shared_path.line)
        return;
    engine::Vec3 pointer = game().input().pointer_world();
    pointer.z = 0;
    set_line_point(*shared_path.line, 1, pointer);
}

// The number is searched for with its commas, so dot 1 gives ",1," and does not match inside
// ",11,". A dot already on the path refuses, so the path cannot visit it twice.
bool Pattern_Lock2::enterable_from(engine::NodeRef from) const {
    const std::optional<int> number = number_after(from.name());
    return number &&
           available_paths.find("," + std::to_string(*number) + ",") != std::string::npos &&
           !on_path();
}

void Pattern_Lock2::on_pointer_enter() {
    PatternLockPath& shared_path = path();
    if (shared_path.current_mc && !enterable_from(*shared_path.current_mc))
        return;
    if (!shared_path.connect_click)
        return;
    // This must come before join_path: line still names the dot being left, whose far end is
    // pinned here to the new dot.
    if (shared_path.line)
        set_line_point(*shared_path.line, 1, at_line_depth(node()));
    join_path();
}

void Pattern_Lock2::on_pointer_up() {
    if (closing())
        return;
    PatternLockPath& shared_path = path();
    shared_path.connect_click = false;
    // Ending on the last dot is not enough: the release must also find all 23 circles lit, so
    // letting go at b21 too early resets the path.
    const bool ends_right = shared_path.current_mc && shared_path.current_mc->name() == kLastDot;
    if (ends_right && dots_on_path() == kDots && every_dot_sound())
        finish_path();
    else
        reset_fun();
}

int Pattern_Lock2::dots_on_path() const {
    engine::NodeRef parent = node().parent();
    int count = 0;
    for (int k = 1; k <= kDots; ++k) {
        engine::NodeRef circle = parent ? parent->find(numbered("b", k) + "/circle") : nullptr;
        if (circle && circle->active_self())
            ++count;
    }
    return count;
}

bool Pattern_Lock2::every_dot_sound() const {
    for (int k = 1; k <= kDots; ++k) {
        engine::NodeRef d = dot(k);
        // One dot that lacks the component or is not solvable keeps the lock shut even when the
        // whole path is drawn.
        const Pattern_Lock2* lock = d ? d->get_component<Pattern_Lock2>() : nullptr;
        if (!lock || !lock->solvable())
            return false;
    }
    return true;
}

void Pattern_Lock2::finish_path() {
    log().info("path " + path().touch_str);
    registry().mouse_enabled = false;
    record_solution();
    schedule_opening();
}

// With current_mc cleared, on_pointer_drag returns early and leaves the old segment alone. Missing
// dots are skipped, so the rest are still cleared.
void Pattern_Lock2::reset_fun() {
    PatternLockPath& shared_path = path();
    shared_path.current_mc = nullptr;
    shared_path.touch_str.clear();
    for (int k = 1; k <= kDots; ++k) {
        engine::NodeRef d = dot(k);
        if (!d)
            continue;
        if (engine::NodeRef circle = d->child("circle"))
            circle->set_active(false);
        if (Property* p = property_of(d))
            p->val = 0;
        if (Pattern_Lock2* lock = d->get_component<Pattern_Lock2>())
            lock->collapse_segment();
    }
}

void Pattern_Lock2::collapse_segment() {
    engine::LineStrip* line = node().line();
    if (!line || line->points.size() <= 1)
        return;
    set_line_point(node(), 0, at_line_depth(node()));
    set_line_point(node(), 1, at_line_depth(node()));
}

void Pattern_Lock2::validate(PuzzleReport& report) const {
    report.require_child(node(), "circle", "circle");
    if (!number_after(node().name()))
        report.problem(node(), "name", "a dot is named \"b\" + its number");
    if (node().name() == "b1") {
        if (engine::NodeRef parent = node().parent())
            require_numbered_children(report, *parent, "b", 1, kDots, "dots");
        return; // the path starts here; it is never entered
    }
    if (available_paths.empty()) {
        report.problem(node(), "available_paths", "is empty: the path can never enter this dot");
        return;
    }
    // enterable_from looks for a number between two commas, so the outer commas are required: in
    // "1,5" neither dot would be found. For ",1,5,6," the leading comma is dropped and "1,5,6," is
    // parsed.
    const bool framed = available_paths.front() == ',' && available_paths.back() == ',' &&
                        available_paths.size() > 1;
    const std::optional<std::vector<int>> from =
        framed ? parse_comma_terminated(available_paths.substr(1)) : std::nullopt;
    if (!from || from->empty()) {
        report.problem(node(), "available_paths",
                       "\"" + available_paths + "\" is not a list of dot numbers like \",1,5,6,\"");
        return;
    }
    for (int k : *from)
        if (k < 1 || k > kDots)
            report.problem(node(), "available_paths",
                           "names dot " + std::to_string(k) + ", outside 1.." +
                               std::to_string(kDots));
}

} // namespace puzzles
