/*
 * Fills five slots one tap at a time and checks the order after the fifth. click_fun() records the
 * symbol in ans_get_arr and starts the move; anim_moved() ends it, advances move_val and either
 * accepts the next tap or calls check_fun(). A right row pulses and succeeds, while a wrong one
 * shakes and is emptied by reset_fun(). `move` stays false from a tap until anim_moved() or
 * reset_fun() sets it again.
 */
#include "puzzles/Symbol_Arrange1.hpp"

#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "puzzles/frame/Pieces.hpp"
#include "puzzles/frame/Property.hpp"

namespace puzzles {

namespace {

constexpr float kShakeStep = 0.2f;
constexpr float kShakeAngle = 30;

// Symbol 0 stands for an empty slot, which has no picture to switch.
void show_picture(engine::NodeRef slot, int symbol, bool shown) {
    if (symbol == 0)
        return;
    if (engine::NodeRef picture = slot.child(std::to_string(symbol)))
        picture->set_active(shown);
}

} // namespace

Symbol_Arrange1::Symbol_Arrange1() : PuzzleFrame(kFrameRules) {
    iobj_remove = "18";
    iobj_conditions = "code15";
}

void Symbol_Arrange1::describe(engine::Describe<Symbol_Arrange1>& d) {
    d.field("Skip", &Symbol_Arrange1::Skip)
        .operation("anim_moved", &Symbol_Arrange1::anim_moved)
        .operation("check_fun", &Symbol_Arrange1::check_fun)
        .operation("reset_fun", &Symbol_Arrange1::reset_fun);
    describe_frame(d);
}

engine::NodeRef Symbol_Arrange1::slot(int j) const {
    return node().find(numbered("bg/h", j));
}

void Symbol_Arrange1::start() {
    PuzzleFrame::start();
    for (int k = 1; k <= total_objects; ++k) {
        engine::NodeRef symbol = node().child(numbered("b", k));
        if (!symbol)
            continue;
        // A symbol that already has a Property keeps its own val, and that val, not the node's
        // number, is what click_fun() records.
        if (!property_of(symbol)) {
            Property& p = ensure_property(*symbol);
            p.val = k;
            p.pos = k;
        }
        ensure_collider(*symbol);
    }
    for (int j = 1; j <= kSlots; ++j)
        if (engine::NodeRef s = slot(j))
            ensure_property(*s);
}

bool Symbol_Arrange1::takes_press(engine::NodeRef target) const {
    return property_of(target.get()) != nullptr;
}

// move_val is 6 between the fifth move and the reset, and the range test then turns taps away. A
// symbol tapped twice is recorded twice; such a row fails, since each slot needs its own number.
void Symbol_Arrange1::click_fun(engine::NodeRef symbol) {
    if (move_val < 1 || move_val > kSlots)
        return;
    move = false;
    clk_val = property_of(symbol.get()) ? property_of(symbol.get())->val : 0;
    // Must be stored before play_move(): without the clip, the fifth move runs check_fun() inside
    // that call, and the check reads this array.
    ans_get_arr[static_cast<std::size_t>(move_val)] = clk_val;
    play_move(move_val);
    if (engine::NodeRef s = slot(move_val)) {
        ensure_property(*s).val = clk_val;
        show_picture(*s, clk_val, true);
    }
}

void Symbol_Arrange1::play_move(int m) {
    const engine::AnimationPlayer* player = node().animation();
    if (!player || !player->find(kMoveClip)) {
        anim_moved(static_cast<float>(m)); // without the clip the symbol arrives at once
        return;
    }
    node().play_animation(kMoveClip);
    // One clip holds the moves one after another, so each move jumps to its own start; move 3
    // begins at 2.01.
    node().animation()->time = frame_arr[static_cast<std::size_t>(m)];
}

// Stopping the player keeps the clip from running on into the next symbol's move. After move 2,
// move_val becomes 3 and taps are taken again; after move 5 it becomes 6 and the row is checked
// with taps still off.
void Symbol_Arrange1::anim_moved(float moveing_val) {
    if (engine::AnimationPlayer* player = node().animation())
        player->playing = false;
    const int m = static_cast<int>(moveing_val);
    move_val = m + 1;
    if (m + 1 < kSlots + 1)
        move = true;
    else
        check_fun();
}

bool Symbol_Arrange1::slot_holds_its_symbol(int j) const {
    return ans_get_arr[static_cast<std::size_t>(j)] == j;
}

void Symbol_Arrange1::check_fun() {
    std::string matching;
    int right = 0;
    for (int j = 1; j <= kSlots; ++j)
        if (slot_holds_its_symbol(j)) {
            ++right;
            matching += std::to_string(j) + ",";
        }
    log().info("Ans...." + matching);
    // A right row that is not solvable() takes the failure path too: it shakes and is emptied.
    if (right == kSlots && solvable()) {
        pulse_slots();
        succeed();
        return;
    }
    shake_slots();
    // The shake lasts three steps of 0.2 seconds, 0.6 in all, so it is over before the reset at 1
    // second.
    invoke("reset_fun", 1.0f);
}

void Symbol_Arrange1::pulse_slots() {
    // These tweens loop without end; reset_fun() is what kills them and puts the scale back.
    for (int j = 1; j <= kSlots; ++j)
        if (engine::NodeRef s = slot(j); s && slot_holds_its_symbol(j))
            game().tweens().scale(*s, 1.1f, 0.5f).loops(-1, engine::LoopType::Yoyo);
}

void Symbol_Arrange1::shake_slots() {
    engine::TweenManager& tweens = game().tweens();
    for (int j = 1; j <= kSlots; ++j) {
        engine::NodeRef s = slot(j);
        if (!s)
            continue;
        // The target ties the sequence to the slot, the same node that reset_fun() passes to
        // kill().
        tweens.sequence()
            .append(tweens.rotate(*s, {0, 0, -kShakeAngle}, kShakeStep))
            .append(tweens.rotate(*s, {0, 0, kShakeAngle}, kShakeStep))
            .append(tweens.rotate(*s, {0, 0, 0}, kShakeStep))
            .target(*s);
    }
}

void Symbol_Arrange1::reset_fun() {
    move_val = 1;
    for (int j = 1; j <= kSlots; ++j) {
        engine::NodeRef s = slot(j);
        if (!s)
            continue;
        Property& p = ensure_property(*s);
        // The picture is found through p.val, so it has to be hidden before val is cleared.
        show_picture(*s, p.val, false);
        p.val = 0;
        if (p.has_started()) {
            // Tweens are killed before the pose is restored, or a running pulse or shake would
            // write over it.
            game().tweens().kill(*s);
            p.restore_position_and_scale();
            s->set_local_euler(p.rotation);
        }
    }
    ans_get_arr.assign(13, 0);
    move = true;
}

void Symbol_Arrange1::reset_board() {
    // A move or a shaken row left halfway would land in, or empty, the next visit's row.
    if (engine::AnimationPlayer* player = node().animation())
        player->playing = false;
    cancel_invoke("reset_fun");
    mclip1 = nullptr;
    reset_fun();
}

void Symbol_Arrange1::validate(PuzzleReport& report) const {
    require_numbered_children(report, node(), "b", 1, total_objects, "symbols");
    for (int j = 1; j <= kSlots; ++j) {
        engine::NodeRef s = slot(j);
        if (!s) {
            report.problem(node(), "slots", "\"" + numbered("bg/h", j) + "\" is missing");
            continue;
        }
        // Any symbol may land in any slot, so every slot needs all eight pictures, 40 in total.
        for (int k = 1; k <= total_objects; ++k)
            if (!s->child(std::to_string(k)))
                report.warning(*s, "pictures",
                               "symbol picture \"" + std::to_string(k) + "\" is missing");
    }
    // Only a warning, because play_move() finishes the move at once when the clip is absent.
    const engine::AnimationPlayer* player = node().animation();
    if (!player || !player->find(kMoveClip))
        report.warning(node(), "animation",
                       std::string("has no clip \"") + kMoveClip + "\": the symbols jump");
}

} // namespace puzzles
