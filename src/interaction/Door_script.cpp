/*
 * Turns a tap on a door node into an opening, and rebuilds the look when the scene starts. start
 * works out the door number and lets restore choose the closed or opened look from door_arr. A tap
 * passes the registry's gates in on_pointer_down and reaches open, which records and saves a
 * lasting door before it picks one motion: flip_loop, flip_open or slide_open. restore has to run
 * before a flip, because it records the scales to which the parts grow back.
 */
#include "interaction/Door_script.hpp"

#include "core/DesignerText.hpp"
#include "core/Global.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "navigation/OpenLook.hpp"

namespace interaction {

using navigation::OpenLook;

namespace {

constexpr std::size_t kDoorPrefix = 4; // "door"
// One half of a flip, so panel and object together take 0.6 s.
constexpr float kFlipTime = 0.3f;
constexpr float kSlideTime = 0.4f;

} // namespace

// slide_open reaches hide_show_fun through invoke by its operation name, so the two strings must
// stay equal.
void Door_script::describe(engine::Describe<Door_script>& d) {
    d.field("door_val", &Door_script::door_val)
        .field("move_clip", &Door_script::move_clip)
        .field("moveX", &Door_script::moveX)
        .field("moveY", &Door_script::moveY)
        .field("Animation_Time", &Door_script::Animation_Time)
        .field("skew_effect", &Door_script::skew_effect)
        .field("loop_skew_effect", &Door_script::loop_skew_effect)
        .field("zooming", &Door_script::zooming)
        .field("saw_another_hint", &Door_script::saw_another_hint)
        .field("iobj_remove", &Door_script::iobj_remove)
        .field("open_eff", &Door_script::open_eff)
        .field("hide_arr", &Door_script::hide_arr)
        .field("show_arr", &Door_script::show_arr)
        .operation("hide_show_fun", &Door_script::hide_show_fun);
}

std::vector<engine::SceneProblem> Door_script::lint_problems() const {
    std::vector<engine::SceneProblem> problems;
    // 0 stands for no clue, so clue 0 cannot be chosen through this field.
    if (saw_another_hint != 0 && !core::Registry::in_range(saw_another_hint))
        problems.push_back({"", node().path(), "Door_script.saw_another_hint",
                            "clue " + std::to_string(saw_another_hint) + " is outside 0 to 104"});
    return problems;
}

// A non-zero door_val wins over the name: with door_val 7 a node "door12" is door 7, with door_val
// 0 it is door 12. Door 0 can come only from the name. The range check here is what lets callers
// index door_arr without another one.
std::optional<int> Door_script::door_number() const {
    const std::string where = "Door_script on " + node().path();
    const std::optional<int> door =
        door_val != 0 ? std::optional<int>(door_val)
                      : core::DesignerText::number_after(node().name(), kDoorPrefix);
    if (!door) {
        log().error(where + ": the node name \"" + node().name() +
                    "\" carries no number after its first 4 characters and door_val is 0; "
                    "the door does nothing");
        return std::nullopt;
    }
    if (!core::Registry::in_range(*door)) {
        log().error(where + ": door number " + std::to_string(*door) +
                    " is outside 0 to 104; the door does nothing");
        return std::nullopt;
    }
    return door;
}

engine::NodeRef Door_script::sliding_node() const {
    return move_clip ? engine::NodeRef(move_clip) : node();
}

void Door_script::start() {
    const std::optional<int> door = door_number();
    core::Global* global = core::Global::find(game());
    if (!door || !global)
        return;
    restore(global->registry().door_arr[static_cast<std::size_t>(*door)]);
}

// Brings the node to its resting look without any motion. An open door gets the same hide_show_fun
// that ends a slide, but at once.
void Door_script::restore(bool open) {
    if (open) {
        OpenLook::disable_collider(node());
        hide_show_fun();
    } else {
        OpenLook::ensure_collider(node());
        OpenLook::show_closed(node());
    }
    if (open && slides()) {
        // moveX and moveY are the end position in the parent's space, not an offset, so the clip
        // is placed where the slide would have left it.
        engine::NodeRef clip = sliding_node();
        clip.set_active(true);
        clip.set_local_position({moveX, moveY, 0});
    }
    if (!skew_effect && !loop_skew_effect)
        return;
    // Both scales are read before the object is squashed to zero width below. Read afterwards,
    // object_scale.x would be 0 and a flip would grow the object to nothing.
    if (engine::NodeRef object = node().child("object"))
        object_scale = object->local_scale();
    if (engine::NodeRef panel = node().child("panel"))
        panel_scale = panel->local_scale();
    if (engine::NodeRef object = node().child("object"); object && !open)
        object->set_local_scale({0, object_scale.y, object_scale.z});
}

void Door_script::on_pointer_down() {
    core::Global* global = core::Global::find(game());
    if (!global)
        return;
    core::Registry& r = global->registry();
    // A door with zooming set also needs an open close-up; without zooming the zoom state does not
    // matter.
    if (r.menu_open || !r.mouse_enabled || (zooming && !r.zoom))
        return;
    const std::optional<int> door = door_number();
    if (!door)
        return;
    // The clue and the item removal come before the check of door_arr, so they do not depend on
    // whether this tap opens anything. A loop door repeats them on each accepted tap.
    if (saw_another_hint != 0)
        global->set_flag(r.seen_arr, saw_another_hint,
                         "Door_script on " + node().path() + ": saw_another_hint");
    if (iobj_remove != 0)
        global->iobj_remove_fun(iobj_remove);
    if (r.door_arr[static_cast<std::size_t>(*door)])
        return;
    open(*global, *door);
}

void Door_script::open(core::Global& global, int door) {
    sliding_node().set_active(true);
    // The flag is set before SaveGame so that the save already holds the open door, even if the
    // game ends during the motion. Turning the collider off keeps further taps away; a loop door
    // keeps its collider because it must flip back.
    if (!loop_skew_effect) {
        global.registry().door_arr[static_cast<std::size_t>(door)] = true;
        OpenLook::disable_collider(node());
    }
    global.SaveGame();
    global.Play_Sound("Dooropen_snd");
    OpenLook::play_panel_animation(node());
    if (loop_skew_effect)
        flip_loop();
    else if (skew_effect)
        flip_open();
    else
        slide_open(global);
}

// Only the width goes to 0; height and depth stay as they are at the call.
engine::Tween Door_script::squash(engine::NodeRef part, float duration) {
    const engine::Vec3 s = part.local_scale();
    return game().tweens().scale(part, {0, s.y, s.z}, duration);
}

void Door_script::flip_loop() {
    engine::NodeRef object = node().child("object");
    engine::NodeRef panel = node().child("panel");
    if (!object || !panel) {
        log().error("Door_script on " + node().path() +
                    ": a loop door needs both a \"panel\" and an \"object\" child");
        return;
    }
    object->set_active(true);
    // The panel's width tells which side is showing. A tap in the middle of a flip works too: with
    // the panel at width 0.4 it counts as showing, so it shrinks from there and the object grows.
    const bool panel_hidden = panel->local_scale().x == 0;
    engine::NodeRef shrinking = panel_hidden ? *object : *panel;
    engine::NodeRef growing = panel_hidden ? *panel : *object;
    // The growing part may have width 0 now, so its full size comes from the scales recorded in
    // restore.
    const engine::Vec3 grown = panel_hidden ? panel_scale : object_scale;
    // The earlier flip has to stop first, or two sequences would drive the same scales.
    loop_flip_.kill();
    engine::Sequence flip = game().tweens().sequence();
    flip.append(squash(shrinking, kFlipTime))
        .append(game().tweens().scale(growing, grown, kFlipTime));
    flip.keep().target(node());
    loop_flip_ = flip;
}

// The object starts to grow only after the panel has reached zero width, to the size recorded
// before restore squashed it.
void Door_script::flip_open() {
    engine::NodeRef object = node().child("object");
    engine::NodeRef panel = node().child("panel");
    if (!object || !panel) {
        log().error("Door_script on " + node().path() +
                    ": a flipping door needs both a \"panel\" and an \"object\" child");
        return;
    }
    object->set_active(true);
    engine::Sequence flip = game().tweens().sequence();
    flip.append(squash(*panel, kFlipTime))
        .append(game().tweens().scale(*object, object_scale, kFlipTime));
}

void Door_script::slide_open(core::Global& global) {
    // One non-zero value is enough to move both axes: moveX 2 with moveY 0 also brings y to 0. An
    // end position of 0, 0 therefore counts as no slide.
    if (slides()) {
        engine::NodeRef clip = sliding_node();
        game().tweens().move_local_x(clip, moveX, kSlideTime);
        game().tweens().move_local_y(clip, moveY, kSlideTime);
    }
    if (open_eff)
        global.open_eff_fun(node());
    // The opened look waits for Animation_Time, which is independent of the 0.4 s slide.
    invoke("hide_show_fun", Animation_Time);
}

void Door_script::hide_show_fun() {
    OpenLook::show_opened(node());
    OpenLook::apply_lists(hide_arr, show_arr);
    if (move_clip)
        move_clip->set_active(true);
}

} // namespace interaction
