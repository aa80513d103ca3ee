/*
 * Keeps the column of inventory slots in step with the registry's inv_arr. The first frame builds
 * a slot per entry; a later addition is a timed chain in which add_btn1 brings a scrolled column
 * home, add_btn pushes the slots down and grows a preview, add_fun builds the new slot in the gap
 * at the top, and clk_enab_fun gives input back. The new item must be the last entry of inv_arr by
 * the time add_fun runs. The shared count slots_on_the_way lets a removal during that chain reckon
 * with a slot that is not built yet.
 */
#include "interaction/box_add.hpp"

#include "core/Global.hpp"
#include "engine/Collider.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace interaction {

namespace {

constexpr float kHomeTime = 0.7f;
constexpr float kPushTime = 0.3f;
constexpr float kPreviewTime = 0.6f;
constexpr float kAddDelay = 0.7f;
constexpr float kUnlockDelay = 0.3f;
constexpr float kCloseGapTime = 0.3f;
constexpr float kHomeWorldY = 1.0f; // at or above it the column has been scrolled up
constexpr float kItemHitSize = 0.5f;
constexpr float kPreviewScale = 100;

// A hit area of 0.5 × 0.5 world units whatever the picture's own scale.
void give_item_collider(engine::NodeRef item) {
    // A picture that already has a collider keeps it as it is, size and trigger flag included.
    if (item.collider())
        return;
    engine::BoxCollider& collider = item.add_collider();
    const engine::Vec3 s = item.local_scale();
    // The size is in the picture's own units, so it is divided by the scale: at scale 0.25 it
    // becomes 2, and 2 × 0.25 is 0.5 again. A zero scale would divide by zero and takes 0.5
    // unscaled.
    collider.size = {s.x != 0 ? kItemHitSize / s.x : kItemHitSize,
                     s.y != 0 ? kItemHitSize / s.y : kItemHitSize};
    collider.is_trigger = true;
}

} // namespace

void box_add::describe(engine::Describe<box_add>& d) {
    d.operation("add_btn1", &box_add::add_btn1)
        .operation("add_btn", &box_add::add_btn)
        .operation("add_fun", &box_add::add_fun)
        .operation("clk_enab_fun", &box_add::clk_enab_fun);
}

core::Global* box_add::global() const {
    return shared<box_addShared>().Global.get();
}

void box_add::on_created() {
    shared<box_addShared>().Global = core::Global::find(game());
}

std::size_t box_add::slot_count(engine::NodeRef boxes) {
    std::size_t count = 0;
    for (engine::NodeRef child : boxes.children())
        if (!child->is_destroying())
            ++count;
    return count;
}

engine::NodeRef box_add::slot_at(engine::NodeRef boxes, std::size_t index) {
    for (engine::NodeRef child : boxes.children()) {
        if (child->is_destroying())
            continue;
        // The index counts live children only. With a dying child followed by A and B, index 1
        // skips the dying one, drops to 0 at A and returns B.
        if (index == 0)
            return child.get();
        --index;
    }
    return nullptr;
}

engine::NodeRef box_add::boxes() const {
    core::Global* g = global();
    if (g && g->Boxes)
        return g->Boxes.get();
    log().error("box_add on " + node().path() + ": Global has no Boxes; the bar stays as it is");
    return nullptr;
}

void box_add::start() {
    engine::NodeRef column = boxes();
    if (!column)
        return;
    // add_btn1 later scrolls the column back to this height.
    shared<box_addShared>().init_box_pos = column->local_position().y;
    const std::vector<int>& items = global()->registry().inv_arr;
    const auto n = static_cast<int>(items.size());
    // The last entry lands at 0 and older ones below it: three items get y -2.42, -1.21 and 0.
    for (int i = 0; i < n; ++i)
        build_slot(*column, items[static_cast<std::size_t>(i)], -kSlotPitch * float(n - 1 - i));
}

void box_add::build_slot(engine::NodeRef column, int item, float y) {
    engine::NodeRef templ = global()->iBox.get();
    if (!templ) {
        log().error("box_add on " + node().path() + ": Global has no iBox; slot not built");
        return;
    }
    engine::NodeRef slot = game().instantiate(*templ, column);
    slot->set_active(true);
    slot->set_local_position({0, y, 0});
    slot->set_local_scale({1, 1, 1});
    // Pictures are children of the slot named by item number, so item 7 needs a child "7".
    engine::NodeRef picture = slot->child(std::to_string(item));
    if (!picture) {
        log().error("box_add: the slot " + slot->path() + " has no item picture \"" +
                    std::to_string(item) + "\"; the slot stays empty");
        return;
    }
    picture->set_active(true);
    give_item_collider(*picture);
}

engine::NodeRef box_add::flying_picture(core::Global& g, int item) {
    // A negative item must stop here: cast to an unsigned index it would become a huge number.
    if (!g.tween_mc || item < 0)
        return nullptr;
    return g.tween_mc->child(static_cast<std::size_t>(item));
}

// Without a column (logged) the addition still runs its course, so the collectable's input
// lock ends with it.
void box_add::add_btn1() {
    engine::NodeRef column = boxes();
    // The test is on world height, but the move goes to the local y saved in start.
    if (column && column->world_position().y >= kHomeWorldY)
        game().tweens().move_local_y(*column, shared<box_addShared>().init_box_pos, kHomeTime);
    add_btn();
}

void box_add::add_btn() {
    if (!global())
        return;
    engine::NodeRef column = boxes();
    if (column) {
        const std::size_t m = slot_count(*column);
        // Walks from the newest slot to the oldest and gives each its final place, not an offset
        // from where it stands. With three slots the newest goes to -1.21 and the oldest to -3.63,
        // which leaves 0 free for the slot add_fun builds.
        for (std::size_t j = 0; j < m; ++j)
            game().tweens().move_local_y(*slot_at(*column, m - 1 - j), -kSlotPitch * float(j + 1),
                                         kPushTime);
        // Counted only when there is a column, just as add_fun counts down only when there is one.
        ++shared<box_addShared>().slots_on_the_way;
    }
    grow_preview(column);
    // The 0.7 s wait outlasts both the push (0.3 s) and the preview (0.6 s), so the slot appears
    // once they have ended.
    invoke("add_fun", kAddDelay);
}

void box_add::grow_preview(engine::NodeRef column) {
    engine::NodeRef preview = global()->canvas_find("Box");
    if (!preview) {
        log().error("box_add: the canvas has no preview slot \"Box\"");
        return;
    }
    // The preview's width follows the x scale of the second live slot; with fewer than two slots,
    // or no column, it counts as 1.
    engine::NodeRef second = column ? slot_at(*column, 1) : nullptr;
    const float s = second ? second->local_scale().x : 1;
    preview->set_active(true);
    preview->set_local_scale({1, 1, 1});
    game().tweens().scale(*preview, {kPreviewScale * s, kPreviewScale, 0}, kPreviewTime);
}

void box_add::add_fun() {
    core::Global* found = global();
    if (!found)
        return;
    core::Global& g = *found;
    g.hide("Box");
    const std::vector<int>& items = g.registry().inv_arr;
    // The newest item is at the back of the list; an empty list falls back to item 0.
    const int item = items.empty() ? 0 : items.back();
    if (engine::NodeRef column = boxes()) {
        int& on_the_way = shared<box_addShared>().slots_on_the_way;
        // Kept from going below zero, because i_remove casts this count to an unsigned number.
        on_the_way = std::max(0, on_the_way - 1);
        build_slot(*column, item, 0);
    }
    if (engine::NodeRef flying = flying_picture(g, item))
        flying->set_active(false);
    if (engine::NodeRef effect = g.tween_mc ? g.tween_mc->child("effect") : nullptr)
        effect->set_active(false);
    invoke("clk_enab_fun", kUnlockDelay);
}

void box_add::clk_enab_fun() {
    core::Registry& r = core::Global::registry(game());
    r.tween_val = 0;
    r.mouse_enabled = true;
}

void box_add::i_remove(engine::NodeRef remove_box) {
    engine::NodeRef column = remove_box.parent();
    if (!column || remove_box.is_destroying())
        return;
    // Destroyed before the count below, so slot_count already leaves this slot out.
    game().destroy(remove_box);
    // Older slots go to their place in the shorter column rather than 1.21 up from where they
    // stand, so removals that overlap in time still leave an even column. A slot still on its
    // way in already has its place at the top.
    const std::size_t n =
        slot_count(*column) + static_cast<std::size_t>(shared<box_addShared>().slots_on_the_way);
    std::size_t i = 0;
    for (engine::NodeRef slot : column->children()) {
        if (slot == remove_box)
            break;
        if (slot->is_destroying())
            continue;
        // Only slots older than the removed one are reached, since the loop breaks there; newer
        // ones keep their place. Removing the third of four slots gives n = 3 and sends the two
        // older ones to -2.42 and -1.21. With one more slot on its way n is 4, and they go to
        // -3.63 and -2.42.
        game().tweens().move_local_y(*slot, -kSlotPitch * float(n - 1 - i), kCloseGapTime);
        ++i;
    }
}

} // namespace interaction
