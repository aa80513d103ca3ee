/*
 * Takes an item lying in a room from its entrance to the inventory bar. on_created and start
 * destroy the node if the registry has the item as taken; otherwise start may play an entrance,
 * which obj_eff_arr1 limits to one time. A press locks input through mouse_enabled and tween_val,
 * records the item in obj_arr and inv_arr, starts the flight and hands over to the bar's add_btn1.
 * The lock is released here only when there is no bar.
 */
#include "interaction/Object_Collect.hpp"

#include "core/Global.hpp"
#include "core/RemovalRule.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "interaction/NodeNumber.hpp"
#include "interaction/box_add.hpp"

namespace interaction {

namespace {

constexpr float kGrowTime = 0.7f;
constexpr float kSeedScale = 0.3f;
constexpr float kFadeFrom = 0.4f;
constexpr float kFadeTime = 0.4f;
constexpr float kDropHeight = 0.5f;
constexpr float kDropTime = 0.4f;

} // namespace

void Object_Collect::describe(engine::Describe<Object_Collect>& d) {
    // The two operation names must match the strings play_entrance passes to invoke.
    d.field("appear_effect", &Object_Collect::appear_effect)
        .field("iobj_remove", &Object_Collect::iobj_remove)
        .field("iobj_conditions", &Object_Collect::iobj_conditions)
        .operation("obj_showing_fun1", &Object_Collect::obj_showing_fun1)
        .operation("obj_showing_fun2", &Object_Collect::obj_showing_fun2);
}

std::optional<int> Object_Collect::item_number() {
    const std::optional<int> item = number_after_prefix(node().name(), "obj");
    // Several methods ask for the number, so the flag keeps a bad name to one log line per object.
    if (!item && !bad_name_logged_) {
        bad_name_logged_ = true;
        log().error(bad_number_message("Object_Collect", node().path(), "obj<N>"));
    }
    return item;
}

// Also looks up Global, so it has to run before global() is used. False covers a free item, a bad
// name and a missing Global alike, which is why start tests the last two again.
bool Object_Collect::forget_if_taken() {
    shared<Object_CollectShared>().Global = core::Global::find(game());
    const std::optional<int> item = item_number();
    if (!global() || !item)
        return false;
    if (!global()->registry().obj_arr[static_cast<std::size_t>(*item)])
        return false;
    game().destroy(node());
    return true;
}

void Object_Collect::on_created() {
    forget_if_taken();
}

void Object_Collect::start() {
    if (forget_if_taken() || !global())
        return;
    const std::optional<int> item = item_number();
    if (!item)
        return;
    const auto effect = static_cast<effectz>(appear_effect);
    const bool has_entrance = effect == effectz::Thunder1 || effect == effectz::BlueStar;
    if (has_entrance && !global()->registry().obj_eff_arr1[static_cast<std::size_t>(*item)])
        play_entrance(*item);
}

// The node stays hidden until the invoked operation calls reveal. A missing effect template is
// only logged, so the object still appears.
void Object_Collect::play_entrance(int item) {
    core::Global& g = *global();
    node().set_active(false);
    const bool thunder = static_cast<effectz>(appear_effect) == effectz::Thunder1;
    engine::NodeRef templ = thunder ? g.obj_coll_eff.get() : g.BlueStar_eff.get();
    engine::NodeRef canvas = g.Canvas ? engine::NodeRef(g.Canvas) : g.node();
    if (!templ) {
        log().error("Object_Collect on " + node().path() + ": Global has no " +
                    (thunder ? "obj_coll_eff" : "BlueStar_eff") + "; the entrance has no effect");
    } else if (engine::NodeRef copy = game().instantiate(*templ, *canvas)) {
        copy->set_active(true);
        copy->set_world_position(node().world_position());
    }
    // Recorded and saved as the entrance begins, so one that is cut short is not played again.
    g.registry().obj_eff_arr1[static_cast<std::size_t>(item)] = true;
    g.SaveGame();
    if (thunder)
        invoke("obj_showing_fun1", kThunderRevealDelay);
    else
        invoke("obj_showing_fun2", 0);
}

void Object_Collect::obj_showing_fun1() {
    reveal();
}

void Object_Collect::obj_showing_fun2() {
    reveal();
}

void Object_Collect::reveal() {
    engine::NodeRef n = node();
    n.set_active(true);
    const float y = n.local_position().y;
    const engine::Vec3 s = n.local_scale();
    // x and y start at 0.3 of the resting scale and z is kept: (2, 2, 1) grows from (0.6, 0.6, 1).
    const engine::Vec3 seed{kSeedScale * s.x, kSeedScale * s.y, s.z};
    engine::TweenManager& tweens = game().tweens();
    // Must follow the reading of y and s above, because the tweens end at those resting values.
    n.set_local_scale({0, 0, 0});
    tweens.sequence()
        .append(tweens.scale(n, seed, 0))
        .append(tweens.scale(n, seed, 0))
        .append(tweens.scale(n, s, kGrowTime))
        .target(n);
    tweens.sequence()
        .append(tweens.fade_sprite(n, kFadeFrom, 0))
        .append(tweens.fade_sprite(n, 1, kFadeTime))
        .target(n);
    // With a resting y of 1 the object starts at 1.5 and falls back to 1. Fade and drop take 0.4
    // while the growth takes 0.7, so the object is in place before it reaches full size.
    tweens.sequence()
        .append(tweens.move_local_y(n, y + kDropHeight, 0))
        .append(tweens.move_local_y(n, y, kDropTime))
        .target(n);
}

void Object_Collect::on_pointer_down() {
    core::Global* g = global();
    // take destroys the node; a second press on it must not push the same number into inv_arr
    // again.
    if (!g || node().is_destroying())
        return;
    const core::Registry& r = g->registry();
    if (r.menu_open || r.tween_val != 0 || !r.mouse_enabled)
        return;
    if (const std::optional<int> item = item_number())
        take(*item);
}

void Object_Collect::take(int item) {
    core::Global& g = *global();
    core::Registry& r = g.registry();
    const auto n = static_cast<std::size_t>(item);
    r.mouse_enabled = false;
    r.tween_val = item;
    g.obj_col_eff_fun(node());
    // Set before the removal conditions are read, so they see this item as taken. The new item
    // joins inv_arr only after that removal.
    r.obj_arr[n] = true;
    if (!iobj_remove.empty())
        g.iobj_remove_conditions(iobj_conditions, iobj_remove);
    // The component is still used below, where fly_to_bar writes target, so the destruction must
    // not take effect before take returns.
    game().destroy(node());
    fly_to_bar(g, item);
    r.inv_arr.push_back(item);
    r.obj_arr[n] = true;
    g.Play_Sound("objtake_snd");
    g.SaveGame();
    if (auto* bar = g.on<box_add>(g.box_add)) {
        bar->add_btn1();
        return;
    }
    // Without a bar nothing would ever end the input lock taken above.
    log().error("Object_Collect: Global has no box_add; the item joins the list without a slot");
    r.tween_val = 0;
    r.mouse_enabled = true;
}

// Moves the tween_mc holder, since the object itself is already being destroyed. The holder starts
// at the pointer in world coordinates and ends at ibox_pos in local ones. A missing holder or
// picture costs only the visible flight; take carries on.
void Object_Collect::fly_to_bar(core::Global& g, int item) {
    target = game().input().pointer_world();
    engine::NodeRef holder = g.tween_mc.get();
    if (!holder) {
        log().error("Object_Collect: Global has no tween_mc; the item does not fly");
        return;
    }
    holder->set_world_position(target);
    if (engine::NodeRef effect = holder->child("effect"))
        effect->set_active(true);
    if (engine::NodeRef picture = box_add::flying_picture(g, item))
        picture->set_active(true);
    else
        log().error("Object_Collect: tween_mc has no picture for item " + std::to_string(item));
    game().tweens().move_local(*holder, g.registry().ibox_pos, kFlightTime);
}

core::Global* Object_Collect::global() const {
    return shared<Object_CollectShared>().Global.get();
}

std::vector<engine::SceneProblem> Object_Collect::lint_problems() const {
    std::vector<engine::SceneProblem> problems;
    // Checks the two designer texts as a pair and reports the messages under this node's path.
    for (std::string& message : core::RemovalRule::problems(iobj_conditions, iobj_remove))
        problems.push_back({"", node().path(), "Object_Collect.iobj_remove", std::move(message)});
    return problems;
}

} // namespace interaction
