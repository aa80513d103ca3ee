#pragma once

// The designer's cursors and particle effects, reached through Global.Custom_Script.

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"
#include "engine/Math.hpp"

#include <string>
#include <vector>

namespace core {

class Custom_Script : public engine::Component {
  public:
    // Entry 0: the normal cursor; entry 1: the cursor over a close-up trigger.
    std::vector<std::string> cursor_arr;
    int cursorMode = 0;
    engine::Vec2 hotSpot;
    // Particle emitters played at a hit, at an opening and at a collection.
    engine::Handle<engine::Node> hit_eff;
    engine::Handle<engine::Node> open_eff;
    engine::Handle<engine::Node> obj_col_eff;
    // Inventory slot skins (pictures); one is chosen per run.
    std::string box_sprite1, box_sprite2, box_sprite3, box_sprite4, box_sprite5, box_sprite6;

    static void describe(engine::Describe<Custom_Script>& d);

    // Sets the cursor to cursor_arr[entry], always with hotSpot and cursorMode; a missing
    // entry is logged and leaves the cursor as it was.
    void set_cursor(int entry);
    // Moves the effect to the node's world position and plays its particles; a missing effect
    // or one without particles is logged.
    void play_effect(engine::NodeRef effect, engine::NodeRef at);
};

} // namespace core
