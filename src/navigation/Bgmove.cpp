/*
 * Turns a press and release on a room button into a change of room. The shared gate bgmove_enable
 * goes from 0 to 1 on an accepted press, to 2 on release, and back to 0 when clk_enab_fun runs 0.2
 * s later. holds_press_ ties the gate to the button that was pressed, so a release or cancel on
 * another button leaves it alone. The registry's mouse_enabled must be set for both the press and
 * the release, and is cleared while the switch runs.
 */
#include "navigation/Bgmove.hpp"

#include "core/ButtonParent.hpp"
#include "core/DesignerText.hpp"
#include "core/Global.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"

namespace navigation {

namespace {

constexpr std::size_t kRoomButtonPrefix = 3;
constexpr int kArrowSortingOrder = 10; // arrows are drawn above the room
constexpr float kPressTime = 0.1f;
constexpr float kPressedScale = 0.9f;
constexpr float kSwitchTime = 0.2f;

} // namespace

void Bgmove::describe(engine::Describe<Bgmove>& d) {
    // The name has to match the string that on_pointer_up passes to invoke.
    d.operation("clk_enab_fun", &Bgmove::clk_enab_fun);
}

bool Bgmove::is_arrow() const {
    return node().name() == "left_arw" || node().name() == "right_arw";
}

bool Bgmove::in_number_lock() const {
    engine::NodeRef parent = node().parent();
    // Buttons directly under a ButtonParent skip the press scaling, both down and back.
    return parent && parent->get_component<core::ButtonParent>();
}

void Bgmove::start() {
    if (node().name().find("arw") != std::string::npos && node().sprite())
        node().sprite()->sorting_order = kArrowSortingOrder;
    // The arrows pass without a number because theirs comes from the registry; "go_12" passes with
    // room 12.
    usable_ = is_arrow() || core::DesignerText::number_after(node().name(), kRoomButtonPrefix);
    if (!usable_)
        log().error("Bgmove on " + node().path() + ": the node name \"" + node().name() +
                    "\" carries no room number after its first 3 characters; the button does "
                    "nothing");
}

void Bgmove::on_pointer_down() {
    core::Registry& r = core::Global::registry(game());
    if (!usable_ || r.menu_open)
        return;
    log().info(std::string("click_fun") + (r.mouse_enabled ? "True" : "False"));
    BgmoveShared& gate = shared<BgmoveShared>();
    // Refuses a press while another button is held or a switch is still running.
    if (gate.bgmove_enable != 0 || !r.mouse_enabled)
        return;
    const engine::Vec3 scale = node().local_scale();
    // Saved before the tween starts, since release has to return to the unshrunk scale. One shared
    // value is enough because the gate admits one press at a time.
    gate.temp_bgscale = scale;
    gate.bgmove_enable = 1;
    holds_press_ = true;
    if (!in_number_lock())
        game().tweens().scale(node(), {kPressedScale * scale.x, kPressedScale * scale.y, scale.z},
                              kPressTime);
}

void Bgmove::on_pointer_up() {
    core::Registry& r = core::Global::registry(game());
    BgmoveShared& gate = shared<BgmoveShared>();
    if (!usable_ || gate.bgmove_enable != 1 || !holds_press_)
        return;
    // Input locked since the press (another tap, a closing view): the press is dropped
    // rather than leaving the gate shut for every room button.
    if (!r.mouse_enabled) {
        let_go();
        return;
    }
    // Cleared before the room is hidden. If hiding it cancels this button's press,
    // on_pointer_cancel finds nothing held and the gate stays at 2 until its timer.
    holds_press_ = false;
    r.mouse_enabled = false;
    gate.bgmove_enable = 2;
    if (!in_number_lock())
        game().tweens().scale(node(), gate.temp_bgscale, kPressTime);
    change_room();
    // Both timers start even if change_room refused the switch, so a missing room does not leave
    // the gate shut.
    if (core::Global* global = core::Global::find(game()))
        global->invoke("mouse_enab_fun", kSwitchTime);
    invoke("clk_enab_fun", kSwitchTime);
}

// Arrows are looked up at the time of the call, because their target changes with each room shown.
std::optional<int> Bgmove::target_room() const {
    const core::Registry& r = core::Global::registry(game());
    if (node().name() == "left_arw")
        return r.left_bg_num;
    if (node().name() == "right_arw")
        return r.right_bg_num;
    return core::DesignerText::number_after(node().name(), kRoomButtonPrefix);
}

void Bgmove::change_room() {
    core::Global* global = core::Global::find(game());
    const std::optional<int> room = target_room();
    if (!global || !room)
        return;
    // Hiding the room before knowing the next one exists would leave the player on an
    // empty screen with no way back.
    const std::string next = "Bg" + std::to_string(*room);
    if (!global->canvas_find(next)) {
        log().error("Bgmove on " + node().path() + ": the canvas has no room \"" + next +
                    "\"; the room stays");
        return;
    }
    core::Registry& r = global->registry();
    // The old number is needed for the hide, so current_bg changes only after it. It changes
    // before the show, so code that runs as the next room appears already finds the new number.
    global->hide("Bg" + std::to_string(r.current_bg));
    r.current_bg = *room;
    global->Play_Sound("Bgmove_snd");
    log().info("current_bg" + std::to_string(r.current_bg));
    global->show(next);
}

void Bgmove::let_go() {
    holds_press_ = false;
    BgmoveShared& gate = shared<BgmoveShared>();
    gate.bgmove_enable = 0;
    if (!in_number_lock())
        game().tweens().scale(node(), gate.temp_bgscale, kPressTime);
}

void Bgmove::on_pointer_cancel() {
    // A button hidden or destroyed while held hears no release; without this the gate would
    // stay shut for every room button for the rest of the run.
    if (!holds_press_)
        return;
    holds_press_ = false;
    BgmoveShared& gate = shared<BgmoveShared>();
    // A gate at 2 belongs to a switch in progress and is left to clk_enab_fun.
    if (gate.bgmove_enable == 1)
        gate.bgmove_enable = 0;
}

void Bgmove::clk_enab_fun() {
    shared<BgmoveShared>().bgmove_enable = 0;
}

} // namespace navigation
