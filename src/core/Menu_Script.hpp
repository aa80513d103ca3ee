#pragma once

// The buttons of the in-game menu, told apart by their node names: `setting_btn` (children
// `on` and `close`) slides the canvas child `Menu` in and out; its siblings `Walkthrough`,
// `sfx_sound` and `bg_sound` (children `on` and `off`, whose visibility is the switch's
// state) are shown while the menu is open. A handled release closes the shared button gate
// and the input gate for 0.3 s and saves.

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"
#include "engine/Math.hpp"

namespace core {

class Global;

// Class-wide state of Menu_Script, shared by the four buttons.
struct MenuShared {
    int clk_enab = 0; // 0 idle, 1 a button is pressed
    engine::Vec3 temp_scale;
    engine::Handle<core::Global> Global;
};

class Menu_Script : public engine::Component {
  public:
    static constexpr float kSlideTime = 0.3f;
    static constexpr float kOpenX = 256, kClosedX = 639;

    static void describe(engine::Describe<Menu_Script>& d);

    void start() override;
    void on_pointer_down() override;
    void on_pointer_up() override;

    void menu_closed();
    void clk_enab_fun();

  private:
    [[nodiscard]] MenuShared& state() const { return shared<MenuShared>(); }
    [[nodiscard]] bool is(const char* name) const;
    [[nodiscard]] bool child_shown(const char* name) const;
    void show_child(const char* name, bool shown) const;
    void show_siblings(bool shown) const;
    void toggle_menu();
    void slide_menu(float to_x);
    void walkthrough();
    void switch_music();
    void switch_effects();

    // This button holds the accepted press the shared gate is waiting on.
    bool holds_press_ = false;
};

} // namespace core
