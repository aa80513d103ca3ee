/*
 * Helpers that switch a node between a closed look, with its child "panel" active, and an opened
 * one, with its child "object" active. Others hide and show lists of nodes, play the panel's
 * animation and manage the node's collider. Absent children, handles or components are passed over
 * without a log line.
 */
#include "navigation/OpenLook.hpp"

#include "engine/Collider.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"

namespace navigation {

void OpenLook::set_child_active(engine::NodeRef owner, const char* child, bool active) {
    if (engine::NodeRef found = owner.child(child))
        found->set_active(active);
}

void OpenLook::show_opened(engine::NodeRef owner) {
    set_child_active(owner, "object", true);
    set_child_active(owner, "panel", false);
}

void OpenLook::show_closed(engine::NodeRef owner) {
    set_child_active(owner, "panel", true);
    set_child_active(owner, "object", false);
}

void OpenLook::apply_lists(const std::vector<engine::Handle<engine::Node>>& hide_arr,
                           const std::vector<engine::Handle<engine::Node>>& show_arr) {
    // Hiding comes first, so a node in both lists ends up shown.
    for (const auto& n : hide_arr)
        if (n)
            n->set_active(false);
    for (const auto& n : show_arr)
        if (n)
            n->set_active(true);
}

bool OpenLook::play_panel_animation(engine::NodeRef owner) {
    engine::NodeRef panel = owner.child("panel");
    // False tells the caller there is nothing to play; otherwise only the first clip is tried.
    if (!panel || !panel->animation() || panel->animation()->clips.empty())
        return false;
    return panel->play_animation(panel->animation()->clips.front().name);
}

void OpenLook::ensure_collider(engine::NodeRef owner) {
    if (owner.collider())
        return;
    engine::BoxCollider& collider = owner.add_collider();
    // Without a sprite the new collider keeps its default size.
    if (const engine::Sprite* sprite = owner.sprite())
        collider.size = sprite->size;
}

void OpenLook::disable_collider(engine::NodeRef owner) {
    if (engine::BoxCollider* collider = owner.collider())
        collider->enabled = false;
}

} // namespace navigation
