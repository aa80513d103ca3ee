#pragma once

// The replay path `inventory/item:N`: the slot of item N in the inventory bar, wherever the
// bar has put it by then. Slots are copies of one template, all of the same name, so no node
// path names a given item; this one does, as a player names it by its picture.

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Game;
class Node;
} // namespace engine

namespace app {

class InventoryItemPath {
  public:
    // The item a path names, when it is an item path at all; an item path without a usable
    // number gives 0, which no item has.
    [[nodiscard]] static std::optional<int> item_of(std::string_view path);
    [[nodiscard]] static std::string of(int item);

    // Where the item stands now: its picture in the slot when the slot shows between the
    // bar's arrows; else the arrow whose tap scrolls the slot nearer; else neither, with why
    // in `why` (no such item in the bar, no bar in the scene).
    struct Where {
        const engine::Node* picture = nullptr;
        const engine::Node* scroll_arrow = nullptr;
        std::string why;
    };
    [[nodiscard]] static Where find(const engine::Game& game, int item);
};

} // namespace app
