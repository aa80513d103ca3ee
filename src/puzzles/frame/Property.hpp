#pragma once

// The record of per-piece values that puzzle pieces and lock buttons carry. Every field may be
// set by the designer; what `val`, `pro`, `pos`, `row`, `col`, `have_box`, `id`, `clip_mc` and
// `rot_val` mean is each puzzle's own. On its first frame it records the node's local scale,
// position and Euler rotation, and the sprite's sorting order when there is a sprite, so that
// puzzles can put the piece back where it started.

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"
#include "engine/Math.hpp"

#include <string>

namespace puzzles {

class Property : public engine::Component {
  public:
    int val = 0;
    int pro = 0;
    int pos = 0;
    int row = 0;
    int col = 0;
    int have_box = 0;
    engine::Vec3 scale;
    engine::Vec3 position;
    engine::Vec3 rotation;
    int sort_order = 0;
    std::string id;
    engine::Handle<engine::Node> clip_mc;
    float rot_val = 0;

    static void describe(engine::Describe<Property>& d);

    void start() override;
    // What start() records, for a piece whose Property was added this frame and must be put
    // back before its first frame.
    void record_start_state();
    // Local position and scale back to the recorded ones.
    void restore_position_and_scale() const;
};

} // namespace puzzles
