/*
 * Reads and writes item paths and finds the item's place in the bar. find goes from the item's
 * number to its index in the inventory list, from there to the slot, and then compares the
 * picture's height with the two arrows.
 */
#include "app/InventoryItemPath.hpp"

#include "core/Global.hpp"
#include "engine/Game.hpp"
#include "engine/Node.hpp"
#include "interaction/box_add.hpp"

#include <algorithm>
#include <charconv>

namespace app {

namespace {

constexpr std::string_view kPrefix = "inventory/item:";

} // namespace

// "inventory/item:7" gives 7. "inventory/item:", "inventory/item:7x", a number below 1 and one too
// large for int all give 0, so the caller can tell a bad item path from an ordinary node path.
std::optional<int> InventoryItemPath::item_of(std::string_view path) {
    if (path.substr(0, kPrefix.size()) != kPrefix)
        return std::nullopt;
    const std::string_view digits = path.substr(kPrefix.size());
    int item = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), item);
    if (ec != std::errc() || end != digits.data() + digits.size() || item < 1)
        return 0;
    return item;
}

std::string InventoryItemPath::of(int item) {
    return std::string(kPrefix) + std::to_string(item);
}

InventoryItemPath::Where InventoryItemPath::find(const engine::Game& game, int item) {
    Where where;
    const core::Global* global = game.root() ? game.root()->get_component<core::Global>() : nullptr;
    engine::Node* boxes = global ? global->Boxes.get() : nullptr;
    const engine::Node* up = global ? global->canvas_find("inventory/i_btn/ipanel_up") : nullptr;
    const engine::Node* down =
        global ? global->canvas_find("inventory/i_btn/ipanel_down") : nullptr;
    if (!boxes || !up || !down) {
        where.why = "the scene has no inventory bar with its arrows";
        return where;
    }
    const std::vector<int>& held = global->registry().inv_arr;
    // The position in inv_arr is also the slot's index in the bar, so the two must keep the same
    // order.
    const auto found = std::find(held.begin(), held.end(), item);
    const engine::Node* slot =
        found == held.end()
            ? nullptr
            : interaction::box_add::slot_at(*boxes, static_cast<std::size_t>(found - held.begin()));
    // The picture is the slot's child named by the item's number; an inactive one counts as not in
    // the bar.
    const engine::Node* picture = slot ? slot->child(std::to_string(item)) : nullptr;
    if (!picture || !picture->active_in_hierarchy()) {
        where.why = "item " + std::to_string(item) + " is not in the bar";
        return where;
    }
    // The bar shows the slots between its arrows; the down arrow brings the older ones up.
    const float y = picture->world_position().y;
    // A picture level with an arrow counts as out of view. With arrows at 5 and -5, a picture at 5
    // needs the up arrow, one at -5 the down arrow, and one at 4 is shown.
    if (y >= up->world_position().y)
        where.scroll_arrow = up;
    else if (y <= down->world_position().y)
        where.scroll_arrow = down;
    else
        where.picture = picture;
    return where;
}

} // namespace app
