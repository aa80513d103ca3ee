/*
 * Carries an inventory item from press to release. A press sets dragging and drag_val, then opens
 * an inner view or starts a drag; the trigger callbacks remember the "Finish" target, and the
 * release hands it to resolve_drop. The handlers there report through hit, hit_complete,
 * repeat_hit and the shared HitScript handle, from which finish_use chooses between animation,
 * ending, removal and a temporary return. The registry's hit_arr keeps what has been used across
 * drops. Apart from this path, update switches the item's collider by the position of its slot.
 */
#include "interaction/Inventory_Script.hpp"

#include "core/Custom_Script.hpp"
#include "core/Global.hpp"
#include "engine/Collider.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "interaction/HitScript.hpp"
#include "interaction/NodeNumber.hpp"

#include <string_view>

namespace interaction {

namespace {

// Local position for an item that is out of sight but not removed. For a key hole, repeat_inv_fun
// later brings it back to zero.
constexpr engine::Vec3 kParked{5000, 5000, 1000};
constexpr float kFirstKeyTime = 2.2f;
constexpr float kSecondKeyTime = 2.5f;
// One item records two uses: key_hit1 sets hit_arr[6], the item's own flag, and key_hit2 sets
// hit_arr[50].
constexpr int kKeyItem = 6;
constexpr int kSecondKeyFlag = 50;
constexpr float kPlainRevealTime = 0.1f;
constexpr float kSlotRevealTime = 0.3f;
constexpr float kMultiRevealTime = 0.5f;
constexpr float kWindowMarginX = 2;

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

void disable_collider(engine::NodeRef node) {
    if (engine::BoxCollider* c = node.collider())
        c->enabled = false;
}

void show_sprite(engine::NodeRef node) {
    if (node && node->sprite())
        node->sprite()->enabled = true;
}

} // namespace

void Inventory_Script::describe(engine::Describe<Inventory_Script>& d) {
    // The string must match the one use_on_key_hole passes to invoke, or the parked key would not
    // come back.
    d.operation("repeat_inv_fun", &Inventory_Script::repeat_inv_fun);
}

void Inventory_Script::on_created() {
    shared<Inventory_ScriptShared>().Global = core::Global::find(game());
}

// --- press, drag, release ------------------------------------------------------------------

bool Inventory_Script::pointer_gate_open() const {
    const core::Global* g = global();
    // A picture without an item number is logged when pressed and never moves.
    if (!g || !flag_number(node().name()))
        return false;
    return dragging && !g->registry().menu_open;
}

void Inventory_Script::on_pointer_down() {
    core::Global* g = global();
    // Locked input (a flight, a room change, a closing puzzle, the ending) takes no drag.
    if (!g || g->registry().menu_open || !g->registry().mouse_enabled)
        return;
    const std::optional<int> item = flag_number(node().name());
    if (!item) {
        log().error(bad_number_message("Inventory_Script", node().path(), "the item number"));
        return;
    }
    dragging = true;
    // flag_number has limited the value to 0 to 104, so the handlers index the flag arrays with
    // drag_val without another check.
    drag_val = *item;
    // While an inner view is open, an opener item falls through to an ordinary drag instead of
    // opening a second view.
    if (!g->registry().inner_open) {
        if (const std::optional<int> k = inner_view_of(drag_val); k && can_show_inner_view(*k)) {
            open_inner_view(*k);
            return;
        }
    }
    const engine::Vec3 pointer = game().input().pointer_world();
    // Keeps the grabbed point under the pointer. With the item at x 10 and the pointer at x 8 the
    // offset is 2, so a pointer at x 20 puts the item at 22.
    offset = node().world_position() - engine::Vec3{pointer.x, pointer.y, screenPoint.z};
}

// The first entry of a list in inner_arr is the item that opens the view; the rest are clues for
// open_inner_view. If list 2 holds "7", "12", "13", item 7 gives 2. The lowest matching view wins,
// and a bad opener is logged without ending the search. The caller must have checked global().
std::optional<int> Inventory_Script::inner_view_of(int item) const {
    const core::Registry& r = global()->registry();
    for (int k = 1; k <= kInnerViews; ++k) {
        const auto& list = r.inner_arr[static_cast<std::size_t>(k)];
        if (list.empty())
            continue;
        const std::optional<int> opener = flag_number(list.front());
        if (!opener)
            log().error("inner" + std::to_string(k) + ": \"" + list.front() +
                        "\" is not an item number; that inner view never opens");
        else if (*opener == item)
            return k;
    }
    return std::nullopt;
}

bool Inventory_Script::can_show_inner_view(int k) const {
    const core::Global& g = *global();
    const std::string view = "inner" + std::to_string(k);
    for (const std::string& name : {view, std::string("zoom_close")})
        if (!g.zoom_container || !g.zoom_container->child(name)) {
            // Hiding the room for a view that cannot be shown, or cannot be closed, would
            // leave a dead screen: the item stays an ordinary one.
            log().error("Inventory_Script: the zoom container (Global.zoom_container) has no "
                        "child \"" +
                        name + "\"; " + view + " does not open");
            return false;
        }
    return true;
}

// Call only after can_show_inner_view(k) returned true: g.zoom_container is used here without a
// null check.
void Inventory_Script::open_inner_view(int k) {
    core::Global& g = *global();
    core::Registry& r = g.registry();
    const auto& list = r.inner_arr[static_cast<std::size_t>(k)];
    // Starts at 1 because entry 0 is the opener, not a clue. A bad clue is skipped and the view
    // still opens.
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (const std::optional<int> clue = flag_number(list[i]))
            r.seen_arr[static_cast<std::size_t>(*clue)] = true;
        else
            log().error("inner" + std::to_string(k) + ": \"" + list[i] +
                        "\" is not a clue number from 0 to 104; ignored");
    }
    g.SaveGame();
    // The same press may still send drag and release events; with dragging false,
    // pointer_gate_open turns them away.
    dragging = false;
    r.current_inner_num = k;
    node().set_active(false);
    r.current_inner_box = node().get();
    r.inner_open = true;
    g.hide("Menu");
    g.hide("Bg" + std::to_string(r.current_bg));
    g.hide("inventory/left_arw");
    g.hide("inventory/right_arw");
    const auto show_view_child = [&](const std::string& name, bool shown) {
        if (engine::NodeRef child = g.zoom_container->child(name))
            child->set_active(shown);
        else
            log().error("the zoom container has no child \"" + name + "\"");
    };
    // Zero means there is no zoom view to hide; with 3, the child "zoom3" is switched off before
    // the inner view is switched on.
    if (r.current_zoom != 0)
        show_view_child("zoom" + std::to_string(r.current_zoom), false);
    show_view_child("zoom_close", true);
    show_view_child("ibg", true);
    show_view_child("inner" + std::to_string(k), true);
}

void Inventory_Script::on_pointer_drag() {
    if (!pointer_gate_open())
        return;
    const engine::Vec3 pointer = game().input().pointer_world();
    // The pointer's z is replaced by 0, so the item's depth comes from the offset alone and stays
    // constant during the drag.
    node().set_world_position(engine::Vec3{pointer.x, pointer.y, 0} + offset);
}

// The latest target wins. After entering A and then B, leaving A changes nothing, because
// on_trigger_exit compares the node with hit_node, and the drop goes to B.
void Inventory_Script::on_trigger_enter(engine::Node& other) {
    if (!dragging || engine::NodeRef(other).tag() != "Finish")
        return;
    hitted = true;
    hit_node = &other;
}

void Inventory_Script::on_trigger_exit(engine::Node& other) {
    if (dragging && engine::NodeRef(other).tag() == "Finish" && &other == hit_node)
        hitted = false;
}

engine::NodeRef Inventory_Script::live_hit_node() const {
    // A destroyed target sends no exit; its handle reads null once it is freed.
    return hitted && hit_node && !hit_node->is_destroying() ? hit_node.get() : nullptr;
}

void Inventory_Script::on_pointer_up() {
    if (!pointer_gate_open())
        return;
    // The handlers set hit and hit_complete but do not clear them, so the results of the previous
    // drop must go first.
    hit = false;
    hit_complete = false;
    repeat_hit = false;
    dragging = false;
    // Must be read before hitted is cleared below, since live_hit_node returns null without that
    // flag.
    engine::NodeRef target = live_hit_node();
    // Nothing tracks targets between drags: the next drag starts clean.
    hitted = false;
    if (target)
        resolve_drop(*target);
    // The slot is the item's parent, so local zero puts an unused item back in its slot. After a
    // hit, finish_use has already decided where the item goes.
    if (!hit)
        node().set_local_position({0, 0, 0});
}

// --- using the item on a target -------------------------------------------------------------

void Inventory_Script::resolve_drop(engine::NodeRef target) {
    // try_single_target returns true for a target whose own name contains "board", even when the
    // item does not fit, which keeps try_multi_slot away from it. Key holes are tried in either
    // case and are recognised by their own name.
    if (!try_single_target(target))
        try_multi_slot(target);
    try_key_holes(target);
    if (hit)
        finish_use(target);
}

bool Inventory_Script::try_single_target(engine::NodeRef target) {
    if (!contains(target.name(), "board"))
        return false;
    board = target.get();
    HitScript* script = target.get_component<HitScript>();
    // Assigned even when null, so the handle does not keep pointing at the target of an earlier
    // drop.
    shared<Inventory_ScriptShared>().HitScript = script;
    if (!script)
        log().error("Inventory_Script: the target " + target.path() + " carries no HitScript");
    if (!script || !script->usable())
        return true;
    core::Global& g = *global();
    core::Registry& r = g.registry();
    const auto n = static_cast<std::size_t>(drag_val);
    // An item already used, or one that is not the target's first(), leaves hit false and so
    // returns to its slot.
    if (r.hit_arr[n] || script->first() != drag_val)
        return true;
    hit = hit_complete = true;
    r.hit_arr[n] = true;
    if (script->Saw_Another_Hint != 0)
        g.set_flag(r.seen_arr, script->Saw_Another_Hint, "HitScript.Saw_Another_Hint");
    engine::NodeRef own_slot = script->slot(drag_val);
    show_sprite(own_slot);
    // destroy_panel_after is called only when Panel_Active is not set. An animated panel uses
    // Animation_Time as the delay; a plain one uses 0.3 if the target has a slot for the item,
    // otherwise 0.1.
    if (script->panel_animated()) {
        script->play_panel();
        if (!script->Panel_Active) {
            script->object_mc_visible_fun(script->Animation_Time);
            script->destroy_panel_after(script->Animation_Time);
        }
    } else if (script->Panel_Active) {
        script->call_fun();
    } else {
        const float t = own_slot ? kSlotRevealTime : kPlainRevealTime;
        script->object_mc_visible_fun(t);
        script->destroy_panel_after(t);
    }
    g.Play_Sound("Dooropen_snd");
    disable_collider(target);
    return true;
}

// Expects a board holding a panel that holds the slot dropped on. The HitScript sits on the board,
// so the search goes two parents up; a target without such a grandparent is left alone.
void Inventory_Script::try_multi_slot(engine::NodeRef target) {
    engine::NodeRef panel = target.parent();
    engine::NodeRef target_board = panel ? panel->parent() : nullptr;
    if (!target_board || !contains(target_board->name(), "board"))
        return;
    board = target_board;
    HitScript* script = target_board->get_component<HitScript>();
    shared<Inventory_ScriptShared>().HitScript = script;
    if (!script)
        log().error("Inventory_Script: the target " + target_board->path() +
                    " carries no HitScript");
    if (!script || !script->usable())
        return;
    // Number of both the slot to fill and the flag to set. Item 14 dropped on slot "12" fills 14
    // with Hit_Type 2 and 12 with Hit_Type 1.
    int p = 0;
    if (script->Hit_Type == 2) {
        p = drag_val;
    } else if (script->Hit_Type == 1) {
        const std::optional<int> slot_number = flag_number(target.name());
        if (!slot_number) {
            log().error(bad_number_message("HitScript slot", target.path(), "the slot number"));
            return;
        }
        p = *slot_number;
    }
    core::Global& g = *global();
    core::Registry& r = g.registry();
    // The range test is on the item, the flag test on the slot. With first() 12 and last() 14,
    // items 12, 13 and 14 are accepted in any order, as long as flag p is still free.
    if (drag_val < script->first() || drag_val > script->last() ||
        r.hit_arr[static_cast<std::size_t>(p)])
        return;
    hit = true;
    g.Play_Sound("Objhit_snd");
    r.hit_arr[static_cast<std::size_t>(p)] = true;
    if (engine::NodeRef placed = script->slot(p)) {
        show_sprite(placed);
        disable_collider(*placed);
        if (script->move_type() != HitScript::MyEnum::None)
            script->hit_obj_anim(*placed, script->move_type());
    }
    // Until this check passes, hit is set without hit_complete: finish_use consumes the placed
    // item but starts neither the hide and show step nor the ending.
    if (!g.condition_check(script->first(), static_cast<int>(script->hit_arr.size())))
        return;
    hit_complete = true;
    if (script->Saw_Another_Hint != 0)
        g.set_flag(r.seen_arr, script->Saw_Another_Hint, "HitScript.Saw_Another_Hint");
    const bool animated = script->panel_animated();
    const float t = animated ? script->Animation_Time : kMultiRevealTime;
    if (animated)
        script->play_panel();
    // Skipped only for an animated panel with Panel_Active set, where play_panel runs alone. In
    // the other cases t is the delay: 2 for an animated panel with Animation_Time 2, and 0.5 for a
    // plain one.
    if (!animated || !script->Panel_Active)
        script->object_mc_visible_fun(t);
    if (!script->Panel_Active)
        script->destroy_panel_after(t);
    g.Play_Sound("Dooropen_snd");
    disable_collider(*target_board);
}

void Inventory_Script::try_key_holes(engine::NodeRef target) {
    if (!contains(target.name(), "key_hit"))
        return;
    board = target.get();
    if (drag_val == kKeyItem && target.name() == "key_hit1")
        use_on_key_hole(target, kKeyItem, kFirstKeyTime);
    else if (drag_val == kKeyItem && target.name() == "key_hit2")
        use_on_key_hole(target, kSecondKeyFlag, kSecondKeyTime);
    const core::Registry& r = global()->registry();
    // The key turns in both holes: the second use consumes it.
    if (r.hit_arr[kSecondKeyFlag] && r.hit_arr[kKeyItem])
        repeat_hit = false;
    if (hit)
        disable_collider(target);
}

// Counts as a hit even without a HitScript; only the panel calls are then left out. hit_complete
// stays false, so finish_use runs no hide and show step and no ending for a key hole.
void Inventory_Script::use_on_key_hole(engine::NodeRef target, int flag, float seconds) {
    core::Global& g = *global();
    core::Registry& r = g.registry();
    hit = repeat_hit = true;
    r.hit_arr[static_cast<std::size_t>(flag)] = true;
    HitScript* script = target.get_component<HitScript>();
    shared<Inventory_ScriptShared>().HitScript = script;
    if (!script) {
        log().error("Inventory_Script: the key hole " + target.path() + " carries no HitScript");
    } else {
        if (script->Saw_Another_Hint != 0)
            g.set_flag(r.seen_arr, script->Saw_Another_Hint, "HitScript.Saw_Another_Hint");
        script->play_panel();
        script->destroy_panel_after(seconds);
    }
    // The delay matches the panel's. finish_use parks the key later in this same drop, so the
    // delayed call finds it parked and returns it to the slot.
    invoke("repeat_inv_fun", seconds);
    g.Play_Sound("Dooropen_snd");
    if (script)
        script->object_mc_visible_fun(seconds);
}

void Inventory_Script::finish_use(engine::NodeRef target) {
    core::Global& g = *global();
    Inventory_ScriptShared& state = shared<Inventory_ScriptShared>();
    HitScript* script = state.HitScript.get();
    if (hit_complete && script) {
        if (script->panel_animated())
            script->hide_show_fun(script->Animation_Time);
        else
            script->hide_show();
    }
    // A char_scale other than 0 marks the final target. This has to come before the parking test
    // below, which reads the game_end that start_ending sets.
    if (hit_complete && script && script->char_scale != 0)
        start_ending(*script);
    if (auto* custom = g.on<core::Custom_Script>(g.Custom_Script))
        custom->play_effect(custom->hit_eff.get(), target);
    else
        log().error("Inventory_Script: Global has no Custom_Script; no hit effect");
    if (state.game_end || repeat_hit)
        node().set_local_position(kParked);
    else
        g.iobj_remove_fun(drag_val);
    // Comes last, so that the handlers' flags and the item's removal are done before the save.
    g.SaveGame();
}

void Inventory_Script::repeat_inv_fun() {
    node().set_local_position({0, 0, 0});
}

// --- the ending from the final target ---------------------------------------------------------

void Inventory_Script::start_ending(HitScript& target) {
    Inventory_ScriptShared& state = shared<Inventory_ScriptShared>();
    // Both values are stored before play_ending, so code reached from that call already finds them
    // in the shared state.
    state.char_scale = target.char_scale;
    state.game_end = true;
    target.play_ending();
}

// --- the bar's visible window -----------------------------------------------------------------

void Inventory_Script::update() {
    keep_in_visible_window();
}

void Inventory_Script::keep_in_visible_window() {
    engine::BoxCollider* collider = node().collider();
    if (!collider)
        return;
    // Off wherever its slot lies. flag_number would accept "0" as an item number, so the name
    // alone would not stop a press.
    if (node().name() == "0") {
        collider->enabled = false;
        return;
    }
    core::Global* g = global();
    engine::NodeRef down = g ? g->canvas_find("inventory/i_btn/ipanel_down") : nullptr;
    engine::NodeRef up = g ? g->canvas_find("inventory/i_btn/ipanel_up") : nullptr;
    engine::NodeRef slot = node().parent();
    if (!down || !up || !slot) {
        // update would repeat the message each frame; the flag limits it to one per item.
        if (!window_error_logged_)
            log().error("Inventory_Script on " + node().path() +
                        ": the bar's arrows inventory/i_btn/ipanel_up and ipanel_down are "
                        "missing; the item's collider is left as it is");
        window_error_logged_ = true;
        return;
    }
    const engine::Vec3 at = slot->world_position();
    const float down_y = down->world_position().y;
    // Visible means at least 2 to the right of the down arrow, or between the arrows in height,
    // lower edge included and upper edge excluded. With the arrows at y -4 and 4 and the down
    // arrow at x -7, a slot at x -7 is on at y -4 and off at y 4, while one at x -5 is on at any
    // height.
    collider->enabled = at.x >= down->world_position().x + kWindowMarginX ||
                        (at.y >= down_y && at.y < up->world_position().y);
}

// May be null. on_pointer_down, pointer_gate_open and keep_in_visible_window test it; the methods
// they lead to dereference it without a test.
core::Global* Inventory_Script::global() const {
    return shared<Inventory_ScriptShared>().Global.get();
}

} // namespace interaction
