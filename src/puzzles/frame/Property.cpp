/*
 * Records a piece's placement on its first frame and puts part of it back on request. Code that
 * needs the record sooner calls record_start_state() itself, since until then the fields hold only
 * their defaults or the designer's values.
 */
#include "puzzles/frame/Property.hpp"

#include "engine/Describe.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"

namespace puzzles {

void Property::describe(engine::Describe<Property>& d) {
    d.field("val", &Property::val)
        .field("pro", &Property::pro)
        .field("pos", &Property::pos)
        .field("row", &Property::row)
        .field("col", &Property::col)
        .field("have_box", &Property::have_box)
        .field("scale", &Property::scale)
        .field("position", &Property::position)
        .field("rotation", &Property::rotation)
        .field("sort_order", &Property::sort_order)
        .field("id", &Property::id)
        .field("clip_mc", &Property::clip_mc)
        .field("rot_val", &Property::rot_val);
}

void Property::start() {
    record_start_state();
}

void Property::record_start_state() {
    engine::NodeRef n = node();
    scale = n.local_scale();
    position = n.local_position();
    rotation = n.local_euler();
    if (const engine::Sprite* sprite = n.sprite())
        sort_order = sprite->sorting_order;
}

// Rotation and `sort_order` are left to the caller; count_puzzle, for one, sets the sprite's order
// itself after this call.
void Property::restore_position_and_scale() const {
    node().set_local_position(position);
    node().set_local_scale(scale);
}

} // namespace puzzles
