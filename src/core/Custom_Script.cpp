/*
 * Exposes the cursor, effect and box sprite fields by name, and offers two helpers on top of them:
 * one switches the cursor to an entry of `cursor_arr`, the other plays a particle effect at a
 * given node. Both log an error and change nothing when their input is unusable.
 */
#include "core/Custom_Script.hpp"

#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"

namespace core {

void Custom_Script::describe(engine::Describe<Custom_Script>& d) {
    d.field("cursor_arr", &Custom_Script::cursor_arr)
        .field("cursorMode", &Custom_Script::cursorMode)
        .field("hotSpot", &Custom_Script::hotSpot)
        .field("hit_eff", &Custom_Script::hit_eff)
        .field("open_eff", &Custom_Script::open_eff)
        .field("obj_col_eff", &Custom_Script::obj_col_eff)
        .field("box_sprite1", &Custom_Script::box_sprite1)
        .field("box_sprite2", &Custom_Script::box_sprite2)
        .field("box_sprite3", &Custom_Script::box_sprite3)
        .field("box_sprite4", &Custom_Script::box_sprite4)
        .field("box_sprite5", &Custom_Script::box_sprite5)
        .field("box_sprite6", &Custom_Script::box_sprite6);
}

void Custom_Script::set_cursor(int entry) {
    // With three entries, 0 to 2 pass; -1 and 3 are logged and the cursor stays as it is.
    if (entry < 0 || static_cast<std::size_t>(entry) >= cursor_arr.size()) {
        log().error("Custom_Script on " + node().path() + ": cursor_arr has no entry " +
                    std::to_string(entry));
        return;
    }
    game().set_cursor(cursor_arr[static_cast<std::size_t>(entry)], hotSpot, cursorMode);
}

void Custom_Script::play_effect(engine::NodeRef effect, engine::NodeRef at) {
    // The empty reference is tested first, so `particles()` is not called through it.
    if (!effect || !effect->particles()) {
        log().error("Custom_Script on " + node().path() + ": the effect to play at " + at.path() +
                    " is missing or has no particles");
        return;
    }
    // Moves the effect's own node rather than a copy, and does so before playing so that the burst
    // starts at the new place.
    effect->set_world_position(at.world_position());
    effect->particles()->play();
}

} // namespace core
