#pragma once

// A horizontal scroll view. The node is the viewport, a rectangle of `viewport_size` centred
// on it; `content` (a child) holds what scrolls and is `content_width` wide, centred on its
// own origin. A press that begins inside the viewport drags the content sideways with the
// pointer, between its two ends, whatever collider lies under the press.
//
// The scrollbar value runs from 0 (the content's left end at the viewport's left edge) to 1
// (its right end at the right edge). Content no wider than the viewport does not move and
// reads 0.

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"
#include "engine/Math.hpp"

namespace engine {

class ScrollView : public Component {
  public:
    Handle<Node> content;
    Vec2 viewport_size{100, 100};
    float content_width = 100;
    // Below this pointer travel (world units) a press counts as a tap, not a drag.
    float tap_slop = 8;

    static void describe(Describe<ScrollView>& d);

    // Where the content stands now, 0..1.
    [[nodiscard]] float value() const;
    // Moves the content there at once; the value is clamped to 0..1.
    void set_value(float value);
    // A press that began in the viewport is held now.
    [[nodiscard]] bool dragging() const { return dragging_; }
    // The last press (held or ended) travelled more than `tap_slop`.
    [[nodiscard]] bool moved_during_press() const { return moved_; }

    void update() override;
    [[nodiscard]] std::vector<SceneProblem> lint_problems() const override;

  private:
    [[nodiscard]] float travel() const; // content x at value 0 minus content x at value 1
    [[nodiscard]] bool inside_viewport(Vec3 world) const;
    [[nodiscard]] float local_x(Vec3 world) const;

    bool dragging_ = false;
    bool moved_ = false;
    float press_x_ = 0;
    float press_content_x_ = 0;
};

} // namespace engine
