#pragma once

// The closed and opened looks that spots and doors share: the closed picture in a child
// `panel` (perhaps with an animation), the opened content in a child `object`, the designer's
// lists of nodes hidden and shown once open, and the box collider that takes the taps.
// Every child is optional; a missing one is simply left alone.

#include "engine/Handle.hpp"

#include <vector>

namespace navigation {

class OpenLook {
  public:
    static void show_opened(engine::NodeRef owner);
    static void show_closed(engine::NodeRef owner);
    // Nodes of the lists that are gone are left out.
    static void apply_lists(const std::vector<engine::Handle<engine::Node>>& hide_arr,
                            const std::vector<engine::Handle<engine::Node>>& show_arr);
    // Plays the first clip of the child panel's animation player; false when it has none.
    static bool play_panel_animation(engine::NodeRef owner);
    // Adds a box collider fitted to the node's sprite (or the default box) when it has none.
    static void ensure_collider(engine::NodeRef owner);
    static void disable_collider(engine::NodeRef owner);
    static void set_child_active(engine::NodeRef owner, const char* child, bool active);
};

} // namespace navigation
