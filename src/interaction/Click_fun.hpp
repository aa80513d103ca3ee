#pragma once

// The HUD and scene buttons: one press feedback and one double-tap guard for all of them, and
// an action chosen by the button's node name (bar scrolling, the games popup, closing a view,
// links, the walkthrough, the sound switch). Keys of a number lock forward to the lock.
//
// One tap cycle: an accepted press sets the shared clk_enable; the release on the button
// clears mouse_enabled; 0.2 s later both open again. No other button reacts in between. A
// release off the button acts on nothing and opens clk_enable again at once.

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"
#include "engine/Math.hpp"

namespace core {
class ButtonParent;
class Global;
} // namespace core

namespace interaction {

// Class-wide state of every button, one copy per running game.
struct Click_funShared {
    engine::Handle<core::Global> Global;
    int clk_enable = 0; // 1 from an accepted press until 0.2 s after its release
};

class Click_fun : public engine::Component {
  public:
    engine::Vec3 temp_scale; // the local scale at the accepted press

    static void describe(engine::Describe<Click_fun>& d);

    void start() override;
    void on_pointer_down() override;
    void on_pointer_up() override;
    void on_pointer_cancel() override;

    void clk_enab_fun();

  private:
    [[nodiscard]] core::Global* global() const;
    // The lock whose key this button is (a ButtonParent on the parent node), or null.
    [[nodiscard]] core::ButtonParent* parent_lock() const;
    // The lock of the open close-up, when its node is shown.
    [[nodiscard]] core::ButtonParent* open_view_lock(core::Global& global) const;
    [[nodiscard]] bool is_bar_arrow() const;
    void set_glow(bool shown);
    [[nodiscard]] bool released_over_button();
    // Takes back an accepted press without acting: the gate opens, the scale comes back.
    void let_go();
    void act(core::Global& global);
    void close_views(core::Global& global);
    void open_address(core::Global& global, const std::string& url);
    void open_walkthrough(core::Global& global);
    void switch_sound();

    // This button holds the accepted press the shared gate is waiting on.
    bool holds_press_ = false;
};

} // namespace interaction
