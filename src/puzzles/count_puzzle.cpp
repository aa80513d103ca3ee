/*
 * Lets the player swap two tiles by tapping one after the other, and tests the board after each
 * swap. The first press is kept in mclip1 and pulses; the second becomes mclip2, `move` goes
 * false, and both tiles glide while a delayed check_fun waits. check_fun ends the turn: it
 * exchanges the tiles' `val`, clears both handles, then either succeeds or gives input back.
 */
#include "puzzles/count_puzzle.hpp"

#include "core/Global.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "puzzles/frame/Pieces.hpp"
#include "puzzles/frame/Property.hpp"

#include <utility>

namespace puzzles {

namespace {

constexpr float kPulseTime = 0.5f;
constexpr float kSwapTime = 0.2f;
// Must stay longer than kSwapTime: the test compares coordinates with exactly 0, so it has to run
// after the glide has ended (0.3 s against 0.2 s).
constexpr float kTestDelay = 0.3f;
constexpr int kRaisedOrder = 5;

void raise(engine::NodeRef piece, int recorded_order) {
    if (engine::Sprite* sprite = piece.sprite())
        sprite->sorting_order = recorded_order + kRaisedOrder;
}

} // namespace

void count_puzzle::describe(engine::Describe<count_puzzle>& d) {
    d.operation("check_fun", &count_puzzle::check_fun);
    describe_frame(d);
}

void count_puzzle::start() {
    PuzzleFrame::start();
    for (int k = 1; k <= total_objects; ++k) {
        engine::NodeRef piece = node().child(numbered("b", k));
        if (!piece)
            continue;
        if (!property_of(piece)) {
            ensure_property(*piece);
            ensure_collider(*piece);
        }
        property_of(piece)->val = k;
    }
}

void count_puzzle::click_fun(engine::NodeRef target) {
    log().info("hitttt");
    if (!property_of(target.get()))
        return;
    // Another press on the selected tile matches neither branch, so it stays selected and keeps
    // pulsing.
    if (!mclip1)
        select(target);
    else if (target != mclip1)
        swap_with(target);
}

void count_puzzle::select(engine::NodeRef piece) {
    if (core::Global* g = global())
        g->Play_Sound("clk_snd");
    mclip1 = piece.get();
    const engine::Vec3 s = piece.local_scale();
    scale_Sequence = game()
                         .tweens()
                         .scale(piece, {s.x * 1.15f, s.y * 1.15f, s.z}, kPulseTime)
                         .loops(-1, engine::LoopType::Yoyo)
                         .keep();
    raise(piece, property_of(piece.get())->sort_order);
}

void count_puzzle::swap_with(engine::NodeRef piece) {
    mclip2 = piece.get();
    stop_pulse();
    const Property& first = *property_of(mclip1.get());
    // The pulse can be killed at any size between 1 and 1.15 times, so the recorded scale is put
    // back; before its Property has started there is no recorded scale to use.
    if (first.has_started())
        mclip1->set_local_scale(first.scale);
    if (core::Global* g = global())
        g->Play_Sound("move_btn_snd");
    move = false;
    // Both places are read before either glide starts, so each tile gets the other's old spot:
    // with tiles at (0, 2) and (0, 0), the first goes to (0, 0) and the second to (0, 2).
    temp_pos1 = mclip1->local_position().xy();
    temp_pos2 = mclip2->local_position().xy();
    game().tweens().move_local(*mclip1, {temp_pos2.x, temp_pos2.y, 0}, kSwapTime);
    game().tweens().move_local(*mclip2, {temp_pos1.x, temp_pos1.y, 0}, kSwapTime);
    raise(*mclip2, first.sort_order);
    invoke("check_fun", kTestDelay);
}

void count_puzzle::stop_pulse() {
    scale_Sequence.kill();
}

void count_puzzle::check_fun() {
    // A reset may have cleared the handles while this call was pending; then there is no pair to
    // exchange.
    if (mclip1 && mclip2)
        std::swap(property_of(mclip1.get())->val, property_of(mclip2.get())->val);
    mclip1 = mclip2 = nullptr;
    int row = 0;
    int column = 0;
    for (int k = 1; k <= total_objects; ++k) {
        engine::NodeRef piece = node().child(numbered("b", k));
        const Property* p = property_of(piece);
        if (!p)
            continue;
        // A piece on the centre counts for both sums: b1 with `pro` 11 at (0, 0) gives row 11 and
        // column 11, while at (0, 2) it gives column 11 but row 0.
        if (piece->local_position().y == 0)
            row += p->pro;
        if (piece->local_position().x == 0)
            column += p->pro;
    }
    if (row == kTargetSum && column == kTargetSum && solvable()) {
        // `move` needs no change here: a refused success sets it to true itself, and an accepted
        // one keeps input off.
        succeed();
        return;
    }
    move = true;
}

void count_puzzle::reset_board() {
    stop_pulse();
    // Every tile may have been swapped, not only the counted ones.
    for (engine::NodeRef child : node().children()) {
        Property* p = property_of(child.get());
        if (!p)
            continue;
        // A swap still gliding would go on moving the tile after it was put back.
        game().tweens().kill(*child);
        if (p->has_started()) {
            p->restore_position_and_scale();
            if (engine::Sprite* sprite = child->sprite())
                sprite->sorting_order = p->sort_order;
        }
    }
    for (int k = 1; k <= total_objects; ++k)
        if (Property* p = property_of(node().child(numbered("b", k))))
            p->val = k;
    mclip1 = mclip2 = nullptr;
}

void count_puzzle::validate(PuzzleReport& report) const {
    for (int k = 1; k <= total_objects; ++k) {
        engine::NodeRef piece = node().child(numbered("b", k));
        if (!piece)
            report.problem(node(), "pieces", "\"" + numbered("b", k) + "\" is missing");
        else if (!property_of(piece))
            report.problem(*piece, "pro", "has no Property, so it shows no number");
    }
}

} // namespace puzzles
