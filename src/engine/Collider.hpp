#pragma once

#include "Math.hpp"

namespace engine {

// A 2D box collider in the node's local space (so it turns and scales with the node).
struct BoxCollider {
    Vec2 size{1, 1};
    Vec2 offset;
    bool is_trigger = false;
    bool enabled = true;
};

// A collider's axis-aligned bounds in world space. A box whose min exceeds its max is empty
// and overlaps nothing.
struct ColliderBox {
    float min_x, min_y, max_x, max_y;
};

} // namespace engine
