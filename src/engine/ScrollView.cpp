/*
 * Scrolls a content node sideways inside a viewport, by pointer drag or by a set value. A press
 * inside the viewport records where the pointer and the content stood, and later frames place the
 * content from that pair until the pointer is let go. The content's local x is the one store of
 * the scroll position: value() reads it, set_value() and update() write it.
 */
#include "engine/ScrollView.hpp"

#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Node.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void ScrollView::describe(Describe<ScrollView>& d) {
    d.field("content", &ScrollView::content)
        .field("viewport_size", &ScrollView::viewport_size)
        .field("content_width", &ScrollView::content_width)
        .field("tap_slop", &ScrollView::tap_slop);
}

float ScrollView::travel() const {
    return std::max(0.0f, content_width - viewport_size.x);
}

float ScrollView::value() const {
    const float span = travel();
    if (!content || span <= 0)
        return 0;
    const float x = content->local_position().x;
    // Content 300 wide in a viewport of 100 has a span of 200: x = 100 reads 0 and x = -100 reads
    // 1.
    return std::clamp((span / 2 - x) / span, 0.0f, 1.0f);
}

void ScrollView::set_value(float value) {
    if (!content)
        return;
    const float span = travel();
    Vec3 p = content->local_position();
    p.x = span / 2 - std::clamp(value, 0.0f, 1.0f) * span;
    content->set_local_position(p);
}

bool ScrollView::inside_viewport(Vec3 world) const {
    const auto local = node().world_to_local(world);
    return local && std::abs(local->x) <= viewport_size.x / 2 &&
           std::abs(local->y) <= viewport_size.y / 2;
}

float ScrollView::local_x(Vec3 world) const {
    const auto local = node().world_to_local(world);
    // A point that cannot be mapped counts as the press point, so the drag sees no movement.
    return local ? local->x : press_x_;
}

void ScrollView::update() {
    Input& input = game().input();
    if (input.pointer_went_down() && inside_viewport(input.pointer_world())) {
        dragging_ = content != nullptr;
        moved_ = false;
        press_x_ = local_x(input.pointer_world());
        press_content_x_ = content ? content->local_position().x : 0;
    }
    if (!dragging_)
        return;
    const float moved_by = local_x(input.pointer_world()) - press_x_;
    if (std::abs(moved_by) > tap_slop)
        moved_ = true;
    const float span = travel();
    Vec3 p = content->local_position();
    // Measured from the press, not the last frame, so rounding and clamping do not add up.
    p.x = std::clamp(press_content_x_ + moved_by, -span / 2, span / 2);
    content->set_local_position(p);
    // Tested last, so the frame of the release still moves the content.
    if (!input.pointer_held())
        dragging_ = false;
}

std::vector<SceneProblem> ScrollView::lint_problems() const {
    std::vector<SceneProblem> problems;
    if (!content)
        problems.push_back(
            {"", node().path(), "ScrollView.content", "the scroll view has no content node"});
    else if (!content->is_descendant_of(node()))
        problems.push_back({"", node().path(), "ScrollView.content",
                            "the content must lie below the scroll view"});
    return problems;
}

} // namespace engine
