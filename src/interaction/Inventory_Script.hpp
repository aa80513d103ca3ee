#pragma once

// An item picture in an inventory slot (its node is named with the item number). Pressed, it
// opens its inner view when it is a container, else it is dragged; released over a target
// ("Finish" trigger) it is used there, else it goes back to its slot. Every frame its collider
// follows the bar's visible window. Delivering the final target's item starts the target's
// ending (HitScript).

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"
#include "engine/Math.hpp"

#include <optional>
#include <string>

namespace core {
class Global;
}

namespace interaction {

class HitScript;

struct Inventory_ScriptShared {
    engine::Handle<core::Global> Global;
    float char_scale = 0;
    bool game_end = false;
    engine::Handle<interaction::HitScript> HitScript; // the target of the current drop
};

class Inventory_Script : public engine::Component {
  public:
    static constexpr int kInnerViews = 10;

    // --- code fields ---
    int drag_val = 0;
    bool dragging = false;
    engine::Vec3 offset;
    engine::Vec3 screenPoint;
    bool hitted = false;
    engine::Handle<engine::Node> hit_node;
    engine::Handle<engine::Node> board;
    bool hit = false;
    bool hit_complete = false;
    bool repeat_hit = false;

    static void describe(engine::Describe<Inventory_Script>& d);

    void on_created() override;
    void update() override;
    void on_pointer_down() override;
    void on_pointer_drag() override;
    void on_pointer_up() override;
    void on_trigger_enter(engine::Node& other) override;
    void on_trigger_exit(engine::Node& other) override;
    [[nodiscard]] bool carried_by_press() const override { return dragging; }

    void repeat_inv_fun();

  private:
    [[nodiscard]] core::Global* global() const;
    [[nodiscard]] bool pointer_gate_open() const;
    [[nodiscard]] std::optional<int> inner_view_of(int item) const;
    // The inner view and the close button that closes it are both in the scene.
    [[nodiscard]] bool can_show_inner_view(int k) const;
    void open_inner_view(int k);
    // The target under the item, if it is still in the scene.
    [[nodiscard]] engine::NodeRef live_hit_node() const;
    void resolve_drop(engine::NodeRef target);
    bool try_single_target(engine::NodeRef target);
    void try_multi_slot(engine::NodeRef target);
    void try_key_holes(engine::NodeRef target);
    void use_on_key_hole(engine::NodeRef target, int flag, float seconds);
    void finish_use(engine::NodeRef target);
    void start_ending(HitScript& target);
    void keep_in_visible_window();

    bool window_error_logged_ = false;
};

} // namespace interaction
