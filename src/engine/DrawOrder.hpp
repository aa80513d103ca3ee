#pragma once

// The one rule for what lies on top, shared by drawing and by the pointer's hit test.
//
// Every node shown (active in the hierarchy, not being destroyed) takes a sorting order: its
// sprite's when it has one, else the order of the last sprite before it among its ancestors
// and their earlier siblings, so a caption or a button image stays on the panel drawn just
// before it. Things are then drawn by rising order, farther (larger world z) first, and in
// tree order last; what is drawn last is on top.

#include "DrawRank.hpp"
#include "Node.hpp"

namespace engine {

// The order a shown node is drawn at: its sprite's, else that of the last shown earlier sibling
// with a sprite, else its parent's (0 at the root). The same rule as the walk below, for one
// node: the hit test ranks the few colliders under the pointer with it instead of walking
// the whole tree.
[[nodiscard]] inline int draw_order_of(const Node& node) {
    for (const Node* n = &node;; n = n->parent()) {
        if (n->sprite())
            return n->sprite()->sorting_order;
        const Node* parent = n->parent();
        if (!parent)
            return 0;
        const auto& siblings = parent->children();
        auto at = siblings.begin();
        while (at->get() != n)
            ++at;
        while (at != siblings.begin()) {
            const Node& earlier = **--at;
            if (earlier.sprite() && earlier.active_in_hierarchy())
                return earlier.sprite()->sorting_order;
        }
    }
}

// Walks the shown nodes below and including `node` in tree order, calling
// `visit(node, order, parent_state)` for each with the order draw_order_of gives it; what it
// returns is handed to the node's children as their parent state (the draw list hands down
// world transforms). `inherited` is the order the node takes when it has no sprite.
template <class State, class Visit>
void walk_in_draw_order(const Node& node, int inherited, const State& parent, Visit& visit) {
    if (!node.active_in_hierarchy() || node.is_destroying())
        return;
    const int order = node.sprite() ? node.sprite()->sorting_order : inherited;
    const State state = visit(node, order, parent);
    int running = order;
    for (const auto& child : node.children()) {
        walk_in_draw_order(*child, running, state, visit);
        if (child->sprite() && child->active_in_hierarchy())
            running = child->sprite()->sorting_order;
    }
}

} // namespace engine
