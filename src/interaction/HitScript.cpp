/*
 * Prepares the places where inventory items are dropped, shows which items are already in, and
 * runs the ending of the final target. start rebuilds a single board or a row of slots from the
 * registry's hit_arr flags, and both ways end in complete_tail once everything is placed. Number
 * entries are checked once by usable, and the code that indexes flags relies on that check.
 * Delayed steps go through invoke by operation name, and the ending is a chain of such steps.
 */
#include "interaction/HitScript.hpp"

#include "core/Global.hpp"
#include "engine/Collider.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "interaction/NodeNumber.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace interaction {

namespace {

constexpr float kSettleTime = 0.3f;
constexpr float kPulseTime = 0.1f;
constexpr float kPulseScale = 1.15f;
constexpr float kBannerGrowTime = 1;
constexpr float kCharGrowTime = 0.5f;
constexpr float kBannerScale = 100;
constexpr float kCongratsDelay = 3;

void set_sprite_shown(engine::NodeRef node, bool shown) {
    if (node && node->sprite())
        node->sprite()->enabled = shown;
}

void set_shown(engine::NodeRef node, bool shown) {
    if (node)
        node->set_active(shown);
}

// The size of the sprite's axis-aligned bounds in the world, scale and rotation included.
engine::Vec2 world_bounds_size(engine::NodeRef node) {
    // Without a sprite the size is zero, so hit_obj_anim has no distance to cover.
    if (!node.sprite())
        return {};
    const engine::Vec2 s = node.sprite()->size;
    const engine::Affine m = node.local_to_world();
    // Each side adds up what the sprite's width and height contribute to that axis. A 2 by 1
    // sprite turned by 90 degrees has a and d 0, b 1 and c -1, which gives 0*2 + 1*1 = 1 wide and
    // 1*2 + 0*1 = 2 high.
    return {std::fabs(m.a) * s.x + std::fabs(m.c) * s.y,
            std::fabs(m.b) * s.x + std::fabs(m.d) * s.y};
}

} // namespace

// The operation names are the strings that invoke uses below; renaming one here without the other
// breaks the delayed call.
void HitScript::describe(engine::Describe<HitScript>& d) {
    d.field("hit_arr", &HitScript::hit_arr)
        .field("Hit_Type", &HitScript::Hit_Type)
        .field("Panel_Active", &HitScript::Panel_Active)
        .field("Animation_Time", &HitScript::Animation_Time)
        .field("Saw_Another_Hint", &HitScript::Saw_Another_Hint)
        .field("char_scale", &HitScript::char_scale)
        .field("Board_val", &HitScript::Board_val)
        .field("Hit_move_type", &HitScript::Hit_move_type)
        .field("hide_arr", &HitScript::hide_arr)
        .field("show_arr", &HitScript::show_arr)
        .operation("hide_show_fun", &HitScript::hide_show_fun)
        .operation("hide_show", &HitScript::hide_show)
        .operation("object_mc_visible_fun", &HitScript::object_mc_visible_fun)
        .operation("call_fun", &HitScript::call_fun)
        .operation("game_complete_fun", &HitScript::game_complete_fun)
        .operation("congrts_page", &HitScript::congrts_page);
}

void HitScript::on_created() {
    shared<HitScriptShared>().Global = core::Global::find(game());
}

// Board_val wins over the name. 0 is the answer for a node whose name does not begin with "board",
// while nullopt means a board name without a usable number.
std::optional<int> HitScript::board_number() const {
    if (Board_val != 0)
        return Board_val;
    // Other targets (the key holes) need no number: it only names the board in error lines.
    if (node().name().rfind("board", 0) != 0)
        return 0;
    return number_after_prefix(node().name(), "board");
}

bool HitScript::usable() {
    if (usable_)
        return *usable_;
    // Failure is stored first, so each early return below leaves a cached false and the error is
    // logged only once. Later changes to hit_arr are not checked again.
    usable_ = false;
    if (!board_number()) {
        log().error(bad_number_message("HitScript", node().path(), "board<N>"));
        return false;
    }
    const bool entries_ok =
        !hit_arr.empty() && std::all_of(hit_arr.begin(), hit_arr.end(), core::Registry::in_range);
    if (!entries_ok) {
        log().error("HitScript on " + node().path() +
                    ": hit_arr needs one or more numbers from 0 to 104; the target does nothing");
        return false;
    }
    usable_ = true;
    return true;
}

HitScript::MyEnum HitScript::move_type() const {
    const bool known = Hit_move_type >= int(MyEnum::None) && Hit_move_type <= int(MyEnum::Right);
    return known ? static_cast<MyEnum>(Hit_move_type) : MyEnum::None;
}

// Needs a Global and a number from 0 to 104; callers make sure of both through global() and
// usable().
bool HitScript::flag_set(int number) const {
    return global()->registry().hit_arr[static_cast<std::size_t>(number)];
}

// An empty hit_arr would count as complete here, which is why usable has to come first.
bool HitScript::complete() const {
    return std::all_of(hit_arr.begin(), hit_arr.end(),
                       [this](int entry) { return flag_set(entry); });
}

// A panel already marked for destruction counts as gone, so slot and panel_animated do not touch
// it either.
engine::NodeRef HitScript::panel() const {
    engine::NodeRef p = node().child("panel");
    return p && !p->is_destroying() ? p : nullptr;
}

engine::NodeRef HitScript::slot(int number) const {
    engine::NodeRef p = panel();
    return p ? p->child(std::to_string(number)) : nullptr;
}

bool HitScript::panel_animated() const {
    engine::NodeRef p = panel();
    return p && p->animation() && !p->animation()->clips.empty();
}

void HitScript::play_panel() {
    if (panel_animated())
        panel()->play_animation(panel()->animation()->clips.front().name);
}

void HitScript::destroy_panel_after(float seconds) {
    engine::NodeRef p = panel();
    if (!p)
        return;
    // The callback runs after this method has returned, so it holds the game by reference and its
    // own copy of the panel reference.
    engine::Game& g = game();
    g.tweens()
        .sequence()
        .append_interval(seconds)
        .append_callback([&g, p] { g.destroy(*p); })
        .target(*p)
        .owner(*this);
}

void HitScript::set_board_collider(bool enabled) const {
    if (engine::BoxCollider* c = node().collider())
        c->enabled = enabled;
}

void HitScript::start() {
    if (!global() || !usable())
        return;
    if (is_multi())
        restore_multi();
    else
        restore_single();
}

void HitScript::restore_single() {
    const int n = first();
    set_sprite_shown(slot(n), false);
    if (flag_set(n)) {
        // The panel is hidden before complete_tail, because hide_show at its end may show it again
        // when Panel_Active is set. The other order would undo that.
        set_shown(panel(), false);
        complete_tail();
        return;
    }
    set_shown(panel(), true);
    set_shown(node().child("object"), false);
    // The trigger collider and the "Finish" tag together make the board a drop area.
    if (engine::BoxCollider* c = node().collider())
        c->is_trigger = true;
    else
        log().error("HitScript on " + node().path() + " has no collider; it takes no drops");
    node().set_tag("Finish");
}

void HitScript::report_missing_slot(int entry) const {
    const std::string board = "Board" + std::to_string(*board_number());
    if (!panel())
        log().error(board + "..Panel...Missing..");
    else
        log().error(board + "..hit_object.." + std::to_string(entry) + "...missing");
}

void HitScript::restore_multi() {
    // In a multi target the slots take the drops, so the board's own collider is switched off.
    set_board_collider(false);
    std::size_t placed = 0;
    for (const int entry : hit_arr) {
        engine::NodeRef s = slot(entry);
        // A missing slot is logged and not counted in placed, so the board keeps its unfinished
        // look here whatever that entry's flag says.
        if (!s) {
            report_missing_slot(entry);
            continue;
        }
        if (flag_set(entry)) {
            set_sprite_shown(s, true);
            // A filled slot takes no second item.
            if (s->collider())
                s->collider()->enabled = false;
            ++placed;
            continue;
        }
        set_sprite_shown(s, false);
        // A collider set up in the scene is kept as it is; only a slot without one gets the small
        // square trigger.
        if (!s->collider()) {
            engine::BoxCollider& c = s->add_collider();
            c.size = {kSlotHitSize, kSlotHitSize};
            c.is_trigger = true;
        }
        s->set_tag("Finish");
    }
    // With hit_arr 3, 4, 5 and flags 3 and 4 set, placed is 2 of 3, so the panel stays visible and
    // the object hidden.
    if (placed < hit_arr.size()) {
        set_shown(panel(), true);
        set_shown(node().child("object"), false);
        return;
    }
    set_shown(panel(), false);
    complete_tail();
}

void HitScript::complete_tail() {
    set_shown(node().child("object"), true);
    set_board_collider(false);
    hide_show();
}

void HitScript::hide_show_fun(float anim_time) {
    invoke("hide_show", anim_time);
}

// The show list comes second, so a node in both lists ends up shown. With Panel_Active the panel
// then returns with the sprites of the entries whose flags are set.
void HitScript::hide_show() {
    for (const auto& n : hide_arr)
        set_shown(n.get(), false);
    for (const auto& n : show_arr)
        set_shown(n.get(), true);
    if (!Panel_Active || !panel() || !global() || !usable())
        return;
    panel()->set_active(true);
    for (const int entry : hit_arr)
        if (flag_set(entry))
            set_sprite_shown(slot(entry), true);
}

void HitScript::object_mc_visible_fun(float time_cnt) {
    invoke("call_fun", time_cnt);
}

void HitScript::call_fun() {
    set_shown(node().child("object"), true);
}

// Lets a placed item slide in from one side by its own size, then pulse once. The resting position
// and scale are read first and are the values the sequence ends on, 0.5 s later.
void HitScript::hit_obj_anim(engine::NodeRef hit_obj, MyEnum move_type) {
    if (move_type == MyEnum::None)
        return;
    const engine::Vec3 p = hit_obj.local_position();
    const engine::Vec3 s = hit_obj.local_scale();
    const engine::Vec2 size = world_bounds_size(hit_obj);
    HitScriptShared& shared_state = shared<HitScriptShared>();
    // For an item at (1, 2) measuring 0.5 by 0.4, Top starts at (1, 2.4) and Left at (0.5, 2).
    engine::Vec3 from = p;
    switch (move_type) {
    case MyEnum::Top:
        from.y += size.y;
        break;
    case MyEnum::Bottom:
        from.y -= size.y;
        break;
    case MyEnum::Left:
        from.x -= size.x;
        break;
    case MyEnum::Right:
        from.x += size.x;
        break;
    case MyEnum::None:
        break;
    }
    // What is stored is the start coordinate itself, 2.4 in the Top example, not the distance of
    // 0.4.
    if (move_type == MyEnum::Top || move_type == MyEnum::Bottom)
        shared_state.hit_move_disY = from.y;
    else
        shared_state.hit_move_disX = from.x;
    engine::TweenManager& tweens = game().tweens();
    scale_Sequence =
        tweens.sequence()
            .append(tweens.move_local(hit_obj, from, 0))
            .append(tweens.move_local(hit_obj, p, kSettleTime))
            .append(tweens.scale(hit_obj, {kPulseScale * s.x, kPulseScale * s.y, s.z}, kPulseTime))
            .append(tweens.scale(hit_obj, s, kPulseTime))
            .target(hit_obj);
}

core::Global* HitScript::global() const {
    return shared<HitScriptShared>().Global.get();
}

// --- the ending ------------------------------------------------------------------------------

bool HitScript::ending_reached() {
    // The order matters: complete reads flags through the Global and indexes them with entries
    // that usable has checked.
    return char_scale != 0 && global() && usable() && complete();
}

void HitScript::play_ending() {
    core::Global* g = global();
    if (!g)
        return;
    // Input is locked before the first delay. It stays locked over both delays, 2 s and then 3 s,
    // until the completion screen.
    g->registry().mouse_enabled = false;
    g->Stop_Sound("Bg_snd");
    invoke("game_complete_fun", kEndingDelay);
}

void HitScript::game_complete_fun() {
    core::Global* g = global();
    if (!g)
        return;
    g->Play_Sound("Gameover_snd");
    if (engine::NodeRef banner = g->canvas_find("complete")) {
        banner->set_active(true);
        // The banner keeps its x and y and ends at z 0 while it grows from nothing to scale 100 in
        // the same second.
        const engine::Vec3 at = banner->local_position();
        banner->set_local_scale({0, 0, 0});
        game().tweens().move_local(*banner, {at.x, at.y, 0}, kBannerGrowTime);
        game().tweens().scale(*banner, kBannerScale, kBannerGrowTime);
    } else {
        log().error("the scene has no completion banner \"complete\" below the canvas");
    }
    if (engine::NodeRef figure = node().child("char")) {
        figure->set_active(true);
        game().tweens().scale(*figure, char_scale, kCharGrowTime);
    } else {
        log().error("HitScript on " + node().path() + ": the final target has no child \"char\"");
    }
    // Scheduled even when the banner or the figure is missing, so the completion screen still
    // comes and the game does not stay locked.
    invoke("congrts_page", kCongratsDelay);
}

void HitScript::congrts_page() {
    if (core::Global* g = global())
        g->show_completion_screen();
}

} // namespace interaction
