/*
 * Does the work of the inventory bar on behalf of Global: scrolling the column of slots, drawing a
 * slot skin, and removing items, with or without conditions. The state lives in the registry,
 * where inv_arr is the item list and i_box_move the scroll gate, and in a shared queue of delayed
 * removals. Delayed steps are started with invoke on Global under an operation name and come back
 * into the functions here. Removals all end in iobj_remove_fun, which changes bar, list and save
 * together.
 */
#include "interaction/Inventory.hpp"

#include "core/Custom_Script.hpp"
#include "core/DesignerText.hpp"
#include "core/Global.hpp"
#include "core/RemovalRule.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "interaction/NodeNumber.hpp"
#include "interaction/box_add.hpp"

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace interaction {

namespace {

constexpr float kScrollTime = 0.5f;
// Longer than the scroll itself, so the next relative step starts from a column at rest and the
// slots stay on whole steps.
constexpr float kScrollGate = 0.6f;
constexpr float kDelayedRemoval = 0.5f;

// Items waiting for iobj_remove_global, oldest first. The registry keeps only the latest in
// remove_iobj; two removals asked for within the delay would otherwise lose the first.
struct PendingRemovals {
    std::deque<int> items;
};

void log_bad_term(core::Global& global, std::string_view term, std::string_view cond_str,
                  std::string_view why) {
    global.log().error("removal condition \"" + std::string(term) + "\" of \"" +
                       std::string(cond_str) + "\": " + std::string(why) +
                       "; the condition does not hold");
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// One term counts when a flag it names is set; a term that does not parse is logged and
// never counts.
bool term_holds(core::Global& global, std::string_view term, std::string_view cond_str) {
    std::string why;
    const std::optional<int> number = core::RemovalRule::term_number(term, why);
    if (!number) {
        log_bad_term(global, term, cond_str, why);
        return false;
    }
    const core::Registry& r = global.registry();
    const auto n = static_cast<std::size_t>(*number);
    // The words are looked up anywhere in the term: one that contains "door" with number 12 holds
    // when door_arr[12] is set.
    return (contains(term, "obj") && r.obj_arr[n]) || (contains(term, "seen") && r.seen_arr[n]) ||
           (contains(term, "code") && r.code_arr[n]) || (contains(term, "door") && r.door_arr[n]);
}

engine::NodeRef arrow(core::Global& global, std::string_view name) {
    engine::NodeRef node = global.canvas_find("inventory/i_btn/" + std::string(name));
    if (!node)
        global.log().error("the scene has no arrow \"inventory/i_btn/" + std::string(name) +
                           "\" below the canvas");
    return node;
}

// The column of slots and its oldest / newest slot, when the bar has any.
struct Column {
    engine::NodeRef boxes = nullptr;
    engine::NodeRef oldest = nullptr;
    engine::NodeRef newest = nullptr;
};

// Index 0 is the oldest slot and the last index the newest. With no Boxes or no slots both stay
// null, and the arrow functions stop on that before they scroll.
Column column_of(core::Global& global) {
    Column c;
    c.boxes = global.Boxes.get();
    if (!c.boxes) {
        global.log().error("Global has no Boxes; the bar does not scroll");
        return c;
    }
    const std::size_t n = box_add::slot_count(*c.boxes);
    if (n == 0)
        return c;
    c.oldest = box_add::slot_at(*c.boxes, 0);
    c.newest = box_add::slot_at(*c.boxes, n - 1);
    return c;
}

// Callers must have found a slot first, since Boxes is used here without a check. The gate closes
// before the move and reopens through i_box_move_enab_fun.
void scroll_step(core::Global& global, float by) {
    core::Registry& r = global.registry();
    r.i_box_move = false;
    global.game().tweens().move_local_y(*global.Boxes, by, kScrollTime).relative();
    global.invoke("i_box_move_enab_fun", kScrollGate);
}

void set_skin(engine::NodeRef slot, const std::string& picture) {
    if (!slot)
        return;
    if (engine::Sprite* sprite = slot->sprite())
        sprite->picture = picture;
    else if (engine::UiImage* image = slot->image())
        image->picture = picture;
}

// The removal text's first two numbers; nullopt (logged) when one of them is no item number.
std::optional<std::vector<int>> removal_items(core::Global& global, std::string_view iobj_str) {
    // Pieces beyond max_items are dropped before parsing, so a bad number there does no harm. A
    // bad number among those kept cancels the whole removal, including the good one.
    std::vector<std::string_view> pieces = core::DesignerText::split_commas(iobj_str);
    pieces.resize(std::min(pieces.size(), core::RemovalRule::max_items));
    std::vector<int> items;
    for (const std::string_view piece : pieces) {
        std::string why;
        const std::optional<int> item = core::RemovalRule::item_number(piece, why);
        if (!item) {
            global.log().error("removal text \"" + std::string(iobj_str) + "\": " + why +
                               "; nothing is removed");
            return std::nullopt;
        }
        items.push_back(*item);
    }
    return items;
}

} // namespace

void Inventory::box_change_fun(core::Global& global) {
    auto* custom = global.on<core::Custom_Script>(global.Custom_Script);
    if (!custom) {
        global.log().error(
            "box_change_fun: Global has no Custom_Script; the slots keep their skin");
        return;
    }
    // Skins left empty are not drawn: an empty one would leave every slot without a picture.
    std::vector<const std::string*> skins;
    for (const std::string* skin :
         {&custom->box_sprite1, &custom->box_sprite2, &custom->box_sprite3, &custom->box_sprite4,
          &custom->box_sprite5, &custom->box_sprite6})
        if (!skin->empty())
            skins.push_back(skin);
    // With no skin to draw from, the slots keep the picture they have.
    if (skins.empty())
        return;
    // One draw serves both nodes, so they get the same picture.
    const std::string& skin =
        *skins[static_cast<std::size_t>(global.game().random().range(0, int(skins.size())))];
    set_skin(global.canvas_find("Box"), skin);
    set_skin(global.iBox.get(), skin);
}

void Inventory::down_arw_fun(core::Global& global) {
    if (!global.registry().i_box_move)
        return;
    const Column c = column_of(global);
    engine::NodeRef down = arrow(global, "ipanel_down");
    if (!c.oldest || !down)
        return;
    // Only while the oldest slot is at or under the arrow: there is more of the column below.
    if (down->world_position().y < c.oldest->world_position().y)
        return;
    // With the arrow at y -3, an oldest slot at -3.5 lets the column move one slot pitch, while
    // one at -2 ends the call above.
    scroll_step(global, box_add::kSlotPitch);
}

void Inventory::up_arw_fun(core::Global& global) {
    if (!global.registry().i_box_move)
        return;
    const Column c = column_of(global);
    engine::NodeRef up = arrow(global, "ipanel_up");
    if (!c.newest || !up)
        return;
    // The mirror of the down arrow: with the arrow at y 3, a newest slot at 3.5 scrolls and one at
    // 2 does not. Equal heights still scroll.
    if (up->world_position().y > c.newest->world_position().y)
        return;
    scroll_step(global, -box_add::kSlotPitch);
}

void Inventory::i_box_move_enab_fun(core::Global& global) {
    global.registry().i_box_move = true;
}

bool Inventory::conditions_hold(core::Global& global, const std::string& cond_str) {
    if (core::RemovalRule::no_rule(cond_str))
        return true;
    bool all = true;
    // term_holds stands before the && so that it runs for each term, even after one has failed;
    // this way each malformed term gets its log line.
    for (const std::string_view term : core::DesignerText::split_commas(cond_str))
        all = term_holds(global, term, cond_str) && all;
    return all;
}

void Inventory::iobj_remove_conditions(core::Global& global, const std::string& cond_str,
                                       const std::string& iobj_str) {
    if (core::RemovalRule::no_rule(iobj_str))
        return;
    if (!conditions_hold(global, cond_str))
        return;
    const std::optional<std::vector<int>> items = removal_items(global, iobj_str);
    if (!items)
        return;
    // The first item waits 0.5 s and the second goes at once: for "12,7", item 7 leaves now and 12
    // later.
    global.registry().remove_iobj = items->front();
    global.game().shared<PendingRemovals>().items.push_back(items->front());
    if (items->size() > 1)
        iobj_remove_fun(global, (*items)[1]);
    global.invoke("iobj_remove_global", kDelayedRemoval);
}

void Inventory::iobj_remove_global(core::Global& global) {
    std::deque<int>& pending = global.game().shared<PendingRemovals>().items;
    // If 12 and then 8 are queued within the delay, remove_iobj holds 8, but the first call takes
    // 12 from the queue and the second takes 8. The registry value counts only when the queue is
    // empty.
    int item = global.registry().remove_iobj;
    if (!pending.empty()) {
        item = pending.front();
        pending.pop_front();
    }
    iobj_remove_fun(global, item);
}

void Inventory::iobj_remove_fun(core::Global& global, int remove_val) {
    core::Registry& r = global.registry();
    const auto found = std::find(r.inv_arr.begin(), r.inv_arr.end(), remove_val);
    // The blank item is never removed: the bar keeps its four empty slots.
    if (remove_val == 0 || found == r.inv_arr.end()) {
        global.log().error("inventry obj remove problem...." + std::to_string(remove_val));
        return;
    }
    global.Play_Sound("iobj_remove_snd");
    // Slots and inv_arr run in the same order, so both must lose the same index: with items 4, 9,
    // 12, removing 9 takes slot 1. The index is taken before the erase, which makes found
    // unusable, and the save comes last so that it holds the shorter list.
    const auto index = static_cast<std::size_t>(found - r.inv_arr.begin());
    remove_slot(global, index);
    r.inv_arr.erase(found);
    global.SaveGame();
}

void Inventory::remove_slot(core::Global& global, std::size_t index) {
    auto* bar = global.on<box_add>(global.box_add);
    engine::NodeRef slot = global.Boxes ? box_add::slot_at(*global.Boxes, index) : nullptr;
    // Returning here does not stop the caller, which still erases the item and saves.
    if (!bar || !slot) {
        global.log().error("iobj_remove_fun: the bar has no slot " + std::to_string(index) +
                           " (Global.box_add or Boxes missing); only the inventory list changes");
        return;
    }
    bar->i_remove(*slot);
}

} // namespace interaction
