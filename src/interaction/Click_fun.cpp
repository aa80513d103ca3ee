/*
 * Handles the press and release of a button and carries out the action its node's name stands for.
 * A press takes a gate shared by these buttons, so one tap is handled at a time; the release runs
 * act, locks the mouse and schedules the gate to reopen. A button under a ButtonParent hands its
 * release to that parent. Letting go elsewhere or a cancelled pointer gives the gate back without
 * acting.
 */
#include "interaction/Click_fun.hpp"

#include "core/ButtonParent.hpp"
#include "core/Global.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"

namespace interaction {

namespace {

constexpr float kPressTime = 0.1f;
constexpr float kPressedScale = 0.9f;
constexpr float kCycleTime = 0.2f;
constexpr engine::Vec3 kUnitScale{1, 1, 1};

// A missing container and a missing child are both logged and skipped, so a caller switching
// several children carries on with the rest.
void set_zoom_child(core::Global& global, const std::string& name, bool active) {
    engine::NodeRef child = global.zoom_container ? global.zoom_container->child(name) : nullptr;
    if (child)
        child->set_active(active);
    else
        global.log().error("Click_fun: the zoom container has no child \"" + name + "\"");
}

} // namespace

void Click_fun::describe(engine::Describe<Click_fun>& d) {
    d.operation("clk_enab_fun", &Click_fun::clk_enab_fun);
}

core::Global* Click_fun::global() const {
    return shared<Click_funShared>().Global.get();
}

// The pointer handlers do nothing beyond the glow and a scale reset until this has found the
// Global.
void Click_fun::start() {
    shared<Click_funShared>().Global = core::Global::find(game());
}

core::ButtonParent* Click_fun::parent_lock() const {
    engine::NodeRef parent = node().parent();
    return parent ? parent->get_component<core::ButtonParent>() : nullptr;
}

// The ButtonParent of the zoom view now open, found by number: with current_zoom 3 it is on the
// child "zoom3". Null when that view is missing or hidden.
core::ButtonParent* Click_fun::open_view_lock(core::Global& global) const {
    if (!global.zoom_container)
        return nullptr;
    engine::NodeRef view =
        global.zoom_container->child("zoom" + std::to_string(global.registry().current_zoom));
    return view && view->active_in_hierarchy() ? view->get_component<core::ButtonParent>()
                                               : nullptr;
}

bool Click_fun::is_bar_arrow() const {
    return node().name() == "ipanel_down" || node().name() == "ipanel_up";
}

void Click_fun::set_glow(bool shown) {
    if (engine::NodeRef glow = node().child("glow"))
        glow->set_active(shown);
}

void Click_fun::on_pointer_down() {
    set_glow(true);
    core::Global* g = global();
    Click_funShared& gate = shared<Click_funShared>();
    // clk_enable is 0 while the gate is free and 1 from an accepted press until the tap is over. A
    // refused press leaves holds_press_ unset, so its release is ignored.
    if (!g || g->registry().menu_open || gate.clk_enable != 0 || !g->registry().mouse_enabled)
        return;
    // Saved before any scaling, since the release and the cancel both restore this value.
    temp_scale = node().local_scale();
    gate.clk_enable = 1;
    holds_press_ = true;
    // Under a ButtonParent the button isn't scaled here, but it already holds the gate and its
    // release will still act.
    if (parent_lock())
        return;
    if (node().name() == "skip")
        if (core::ButtonParent* lock = open_view_lock(*g)) {
            lock->skip_pressed();
            return;
        }
    if (is_bar_arrow())
        node().set_local_scale(kUnitScale);
    else
        game().tweens().scale(
            node(), {kPressedScale * temp_scale.x, kPressedScale * temp_scale.y, temp_scale.z},
            kPressTime);
}

void Click_fun::on_pointer_up() {
    set_glow(false);
    if (is_bar_arrow() || node().name() == "pop_up_btn")
        node().set_local_scale(kUnitScale);
    core::Global* g = global();
    if (!g || shared<Click_funShared>().clk_enable != 1)
        return;
    // The gate may be held by another button; only the one that took it may go on.
    if (!holds_press_)
        return;
    // Sliding off the button before letting go takes the press back, and so does input
    // locked since the press (another tap, a closing view): the gate must not stay shut.
    if (!released_over_button() || !g->registry().mouse_enabled) {
        let_go();
        return;
    }
    holds_press_ = false;
    // Locked before act runs, so that no other press is accepted while the action and the delay
    // after it are under way.
    g->registry().mouse_enabled = false;
    if (!parent_lock())
        game().tweens().scale(node(), temp_scale, kPressTime);
    act(*g);
    g->invoke("mouse_enab_fun", kCycleTime);
    // The gate opens again after 0.2, longer than the 0.1 the button takes to scale back. A new
    // press therefore can't save a half-restored scale as temp_scale.
    invoke("clk_enab_fun", kCycleTime);
    g->SaveGame();
}

bool Click_fun::released_over_button() {
    // Compares the topmost hit with this node, so something lying over the button also counts as
    // sliding off.
    return game().raycast(game().input().pointer_world().xy()) == node().get();
}

// Reopens the gate at once, without the delay of a finished tap, as no action was started.
void Click_fun::let_go() {
    holds_press_ = false;
    shared<Click_funShared>().clk_enable = 0;
    if (!parent_lock())
        game().tweens().scale(node(), temp_scale, kPressTime);
}

// The first match wins: the bar arrows and "pop_up_btn" act by name even under a ButtonParent,
// while the names further down count only without one. An unknown name does nothing, yet the
// caller still finishes the tap and saves.
void Click_fun::act(core::Global& global) {
    const std::string& name = node().name();
    if (name == "ipanel_down" || name == "ipanel_up" || name == "pop_up_btn") {
        node().set_local_scale(kUnitScale);
        global.Play_Sound("Clk_snd");
        if (name == "ipanel_down")
            global.down_arw_fun();
        else if (name == "ipanel_up")
            global.up_arw_fun();
        else
            global.popup_open();
    } else if (core::ButtonParent* lock = parent_lock()) {
        lock->button_released(node());
    } else if (name == "zoom_close") {
        global.Play_Sound("Clk_snd");
        close_views(global);
    } else if (name == "share") {
        global.Play_Sound("Clk_snd");
    } else if (name == "Web_logo") {
        open_address(global, global.registry().maker_portal);
    } else if (name == "Android_link") {
        open_address(global, global.android);
    } else if (name == "Walkthrough") {
        open_walkthrough(global);
    } else if (name == "sound") {
        switch_sound();
    }
}

// Goes back one level. With an inner view open over a zoom view, the zoom view is shown again and
// stays open; with an inner view opened straight from the room, or with a zoom view alone, the
// menu and the room return. For current_bg 2 and current_zoom 3 the names are "Bg2" and "zoom3".
void Click_fun::close_views(core::Global& global) {
    core::Registry& r = global.registry();
    const std::string room = "Bg" + std::to_string(r.current_bg);
    const std::string view = "zoom" + std::to_string(r.current_zoom);
    if (r.inner_open) {
        if (r.zoom) {
            set_zoom_child(global, view, true);
        } else {
            global.show("Menu");
            global.show(room);
            set_zoom_child(global, "bg", false);
            set_zoom_child(global, "zoom_close", false);
        }
        // The box belonging to the inner view is optional, so it is shown again only when one is
        // set.
        if (r.current_inner_box)
            r.current_inner_box->set_active(true);
        set_zoom_child(global, "ibg", false);
        set_zoom_child(global, "inner" + std::to_string(r.current_inner_num), false);
        r.inner_open = false;
    } else {
        r.zoom = false;
        global.show("Menu");
        global.show(room);
        set_zoom_child(global, "bg", false);
        set_zoom_child(global, "zoom_close", false);
        set_zoom_child(global, view, false);
    }
    set_zoom_child(global, "ibg", false);
}

void Click_fun::open_address(core::Global& global, const std::string& url) {
    if (game().app().platform() == platform::PlatformKind::WebPlayer)
        global.open_in_new_window(url);
    else
        game().app().open_url(url);
}

// What the player gets depends on the platform: an ad and the walkthrough page on the web, a
// rewarded ad on Android, a hint directly elsewhere.
void Click_fun::open_walkthrough(core::Global& global) {
    switch (game().app().platform()) {
    case platform::PlatformKind::WebPlayer:
        global.play_web_ad();
        global.open_in_new_window(global.walkthrough);
        break;
    case platform::PlatformKind::Android:
        global.ShowRewardedAds();
        break;
    default:
        global.give_hint();
        break;
    }
}

void Click_fun::switch_sound() {
    engine::NodeRef off = node().child("off");
    if (!off) {
        log().error("Click_fun on " + node().path() + ": the sound button has no child \"off\"");
        return;
    }
    // The "off" child doubles as the state: visible means paused, so a tap then resumes the audio
    // and hides it; otherwise the tap pauses and shows it.
    const bool resume = off->active_self();
    game().set_audio_paused(!resume);
    off->set_active(!resume);
}

void Click_fun::on_pointer_cancel() {
    // A button hidden or destroyed while held (the skip button, once the puzzle closes its
    // view) hears no release; the gate would otherwise stay shut for every button all run.
    if (!holds_press_)
        return;
    holds_press_ = false;
    set_glow(false);
    // The tween has to stop before the scale is restored, or it would go on writing the pressed
    // size over it.
    game().tweens().kill(node());
    node().set_local_scale(temp_scale);
    shared<Click_funShared>().clk_enable = 0;
}

// Run by name through invoke at the end of a tap, so the name registered in describe and the one
// passed there must match.
void Click_fun::clk_enab_fun() {
    shared<Click_funShared>().clk_enable = 0;
}

} // namespace interaction
