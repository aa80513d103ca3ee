/*
 * Turns a press and release on an in-game menu button into its action. A press is accepted only
 * while the shared gate clk_enab is 0 and input is enabled; the release then picks the action by
 * node name, shuts the input gate, schedules the calls that end both locks, and saves. The gate
 * and the pressed button's scale are shared by the buttons, while holds_press_ marks the one
 * instance whose release counts.
 */
#include "core/Menu_Script.hpp"

#include "core/Global.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "platform/PlatformKind.hpp"

namespace core {

using platform::PlatformKind;

void Menu_Script::describe(engine::Describe<Menu_Script>& d) {
    // Delayed calls reach these operations by name, so the strings must match those passed to
    // invoke in toggle_menu and on_pointer_up.
    d.operation("menu_closed", &Menu_Script::menu_closed)
        .operation("clk_enab_fun", &Menu_Script::clk_enab_fun);
}

void Menu_Script::start() {
    state().Global = Global::find(game());
}

bool Menu_Script::is(const char* name) const {
    return node().name() == name;
}

bool Menu_Script::child_shown(const char* name) const {
    engine::NodeRef child = node().child(name);
    return child && child->active_self();
}

void Menu_Script::show_child(const char* name, bool shown) const {
    if (engine::NodeRef child = node().child(name))
        child->set_active(shown);
    else
        log().error("Menu_Script on " + node().path() + ": no child \"" + name + "\"");
}

// A missing sibling is skipped silently, whereas show_child logs a missing child.
void Menu_Script::show_siblings(bool shown) const {
    engine::NodeRef parent = node().parent();
    for (const char* name : {"Walkthrough", "sfx_sound", "bg_sound"})
        if (engine::NodeRef button = parent ? parent->child(name) : nullptr)
            button->set_active(shown);
}

void Menu_Script::on_pointer_down() {
    if (!state().Global)
        return;
    const bool mouse_enabled = state().Global->registry().mouse_enabled;
    log().info(std::string("click_fun") + (mouse_enabled ? "True" : "False"));
    if (state().clk_enab != 0 || !mouse_enabled)
        return;
    const engine::Vec3 scale = node().local_scale();
    // Taken before the shrink starts, so the release can bring the button back: a scale of 1 drops
    // to 0.9 in x and y, and z stays.
    state().temp_scale = scale;
    state().clk_enab = 1;
    holds_press_ = true;
    if (is("Walkthrough"))
        game().tweens().scale(node(), {0.9f * scale.x, 0.9f * scale.y, scale.z}, 0.1f);
}

void Menu_Script::on_pointer_up() {
    if (!state().Global)
        return;
    Global& global = *state().Global;
    Registry& r = global.registry();
    // A release on a button that did not take the press stops here and leaves the gate for the one
    // that did.
    if (state().clk_enab != 1 || !holds_press_)
        return;
    holds_press_ = false;
    // Input locked since the press (another tap, a closing view): the press is dropped
    // rather than leaving the menu's gate shut for the rest of the run.
    if (!r.mouse_enabled) {
        state().clk_enab = 0;
        if (is("Walkthrough"))
            game().tweens().scale(node(), state().temp_scale, 0.1f);
        return;
    }
    if (is("setting_btn"))
        toggle_menu();
    // For setting_btn, opening has just set menu_open, and closing leaves it set until menu_closed
    // runs, so either way the release goes on to the locks below.
    if (!r.menu_open) {
        // A switch left visible with the menu closed: drop the press rather than keep the
        // gate shut for good.
        state().clk_enab = 0;
        return;
    }
    r.mouse_enabled = false;
    if (is("Walkthrough"))
        walkthrough();
    else if (is("bg_sound"))
        switch_music();
    else if (is("sfx_sound"))
        switch_effects();
    // Both delays equal the slide's duration, so no new press is accepted while the menu is
    // moving.
    global.invoke("mouse_enab_fun", kSlideTime);
    invoke("clk_enab_fun", kSlideTime);
    global.SaveGame();
}

void Menu_Script::toggle_menu() {
    Global& global = *state().Global;
    global.Play_Sound("Clk_snd");
    // The visible child is the record of the menu's state: `close` showing means the menu is open.
    if (child_shown("close")) {
        show_child("close", false);
        show_child("on", true);
        slide_menu(kClosedX);
        // The sibling buttons stay visible during the slide and are hidden only once it has ended.
        invoke("menu_closed", kSlideTime);
        return;
    }
    global.registry().menu_open = true;
    slide_menu(kOpenX);
    show_child("on", false);
    show_child("close", true);
    show_siblings(true);
}

void Menu_Script::slide_menu(float to_x) {
    if (engine::NodeRef menu = state().Global->canvas_find("Menu"))
        game().tweens().move_local_x(*menu, to_x, kSlideTime);
    else
        state().Global->show("Menu"); // logs the missing node
}

void Menu_Script::walkthrough() {
    Global& global = *state().Global;
    const PlatformKind platform = game().app().platform();
    if (platform == PlatformKind::WebPlayer)
        global.open_in_new_window(global.walkthrough);
    else if (platform == PlatformKind::Android)
        global.ShowRewardedAds();
    else
        global.give_hint();
    game().tweens().scale(node(), state().temp_scale, 0.1f);
}

void Menu_Script::switch_music() {
    Global& global = *state().Global;
    const bool was_off = child_shown("off");
    show_child("off", !was_off);
    show_child("on", was_off);
    if (was_off)
        global.start_music();
    else
        global.Stop_Sound("Bg_snd");
}

void Menu_Script::switch_effects() {
    const bool was_off = child_shown("off");
    // `off` showing before the tap means the effects were muted, so the old value of "off" is the
    // new value of "on".
    state().Global->registry().vfx_sound = was_off;
    show_child("off", !was_off);
    show_child("on", was_off);
}

void Menu_Script::menu_closed() {
    if (!state().Global)
        return;
    state().Global->registry().menu_open = false;
    show_siblings(false);
}

void Menu_Script::clk_enab_fun() {
    state().clk_enab = 0;
}

} // namespace core
