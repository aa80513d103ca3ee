/*
 * Turns pieces around a fixed table of cell cycles and tests whether they stand on their answer
 * cells. A piece's Property keeps in val the cell number that the test reads, beginning with the
 * piece's own number. A press on a button runs through on_clk, apply_cycle and move_fun, and
 * end_turn then schedules chk_fun for the end of the glide. Until that check, press holds off
 * another turn.
 */
#include "puzzles/move_puzzle1.hpp"

#include "core/Global.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "puzzles/frame/Pieces.hpp"
#include "puzzles/frame/Property.hpp"
#include "puzzles/frame/PuzzleReport.hpp"

#include <algorithm>
#include <optional>

namespace puzzles {

namespace {

constexpr const char* kPieceId = "b_num";

} // namespace

void move_puzzle1::describe(engine::Describe<move_puzzle1>& d) {
    d.field("Skip", &move_puzzle1::Skip)
        .operation("chk_fun", &move_puzzle1::chk_fun)
        .operation("move_fun", &move_puzzle1::move_fun);
    describe_frame(d);
}

const std::vector<std::vector<int>>& move_puzzle1::main_arr() {
    // Entry 0 is empty so that a button's number indexes its cycle directly. Entry 1 moves six
    // cells, 7, 8, 9, 12, 11 and 10; the closing 7 says where the piece from 10 goes.
    static const std::vector<std::vector<int>> cycles{
        {},
        {7, 8, 9, 12, 11, 10, 7},
        {10, 13, 6, 14, 10},
        {15, 11, 3, 7, 15},
        {4, 12, 16, 8, 4},
        {2, 14, 2},
        {13, 7, 13},
        {11, 8, 11},
        {8, 5, 6, 7, 8},
        {9, 10, 11, 12, 9},
        {10, 11, 12, 9, 10},
        {11, 12, 9, 10, 11},
        {12, 9, 10, 11, 12},
        {13, 14, 15, 16, 13},
        {14, 15, 16, 13, 14},
        {15, 16, 13, 14, 15},
        {16, 13, 14, 15, 16},
    };
    return cycles;
}

bool move_puzzle1::on_a_cycle(int cell) {
    for (const std::vector<int>& cycle : main_arr())
        if (std::find(cycle.begin(), cycle.end(), cell) != cycle.end())
            return true;
    return false;
}

engine::NodeRef move_puzzle1::piece(int k) const {
    return node().child(numbered("b", k));
}

void move_puzzle1::start() {
    PuzzleFrame::start();
    for (int k = 1; k <= kCells; ++k)
        if (engine::NodeRef b = piece(k)) {
            Property& p = ensure_property(*b);
            // The start state must be recorded before a turn moves the piece, since reset_board
            // puts it back from there.
            if (!p.has_started())
                p.record_start_state();
            // The shared id lets on_clk tell a piece from a button.
            p.id = kPieceId;
            p.val = k;
            p.pro = 1;
        }
    for (int k = 1; k <= total_buttons; ++k)
        if (engine::NodeRef button = node().child(numbered("btn", k))) {
            Property& p = ensure_property(*button);
            p.val = k;
            p.pro = 1;
            ensure_collider(*button);
        }
}

void move_puzzle1::on_clk(engine::NodeRef target) {
    if (target.name() == "skip") {
        skip_tapped();
        return;
    }
    // Pieces are not pressed themselves; only the buttons turn them.
    if (property_of(target.get())->id == kPieceId)
        return;
    if (target.name().find("btn") != std::string::npos)
        apply_cycle(target);
}

void move_puzzle1::apply_cycle(engine::NodeRef button) {
    // Skips the three letters of "btn", so "btn7" gives 7. With 17 table entries, 1 to 16 are
    // accepted, which keeps out the empty entry 0.
    const std::optional<int> k = number_after(button.name(), 3);
    if (!k || *k < 1 || *k >= static_cast<int>(main_arr().size())) {
        log().error(button.path() + ": move_puzzle1: the button names no cycle 1 to " +
                    std::to_string(main_arr().size() - 1));
        return;
    }
    count1 = 1;
    // Stays false until chk_fun finds the board unsolved.
    move = false;
    if (core::Global* g = global())
        g->Play_Sound("clk_snd");
    // Must be set before move_fun, which picks its cycle by st.
    st = *k;
    start_cycle_turn(node(), kCells);
    pulse(button);
    move_fun();
}

void move_puzzle1::pulse(engine::NodeRef button) {
    const Property* p = property_of(button.get());
    // The recorded scale is preferred to the current one: a press during a pulse kills it
    // part-way, and taking a button caught at 1.1 as the base would leave it larger after each
    // quick press.
    const engine::Vec3 base = p->has_started() ? p->scale : button.local_scale();
    engine::TweenManager& tweens = game().tweens();
    scale_Sequence.kill();
    scale_Sequence = tweens.sequence();
    scale_Sequence.append(tweens.scale(button, {base.x * 1.2f, base.y * 1.2f, base.z}, 0.2f))
        .append(tweens.scale(button, base, 0.2f))
        .target(button)
        .keep();
}

void move_puzzle1::move_fun() {
    if (press)
        return;
    // A cell without a piece ends the turn short; input comes back all the same.
    const std::vector<int>& cycle = main_arr()[static_cast<std::size_t>(st)];
    // count1 counts from 1 and turn_cycle from 0, hence the shift down and back up: a fresh turn
    // has count1 at 1 and begins at index 0.
    count1 = turn_cycle(node(), kCells, cycle, count1 - 1, kGlideTime) + 1;
    end_turn();
}

void move_puzzle1::end_turn() {
    press = true;
    // The delay equals the glide time, so the check comes when the pieces have arrived.
    invoke("chk_fun", kGlideTime);
}

void move_puzzle1::chk_fun() {
    int right = 0;
    int counted = 0;
    for (int i = 1; i <= total_objects; ++i) {
        // Piece i starts on cell i, so a cell that no cycle names means the piece is stuck there.
        // Of pieces 1 to 12 this drops only piece 1, leaving 11 to stand right.
        if (!on_a_cycle(i))
            continue; // a piece that can never move
        // Counted before the lookup, so a missing piece keeps the board unsolved. For a piece that
        // is there, val must equal its answer: piece 2 belongs on cell 14.
        ++counted;
        const Property* p = property_of(piece(i));
        if (p && p->val == ans_arr[static_cast<std::size_t>(i - 1)])
            ++right;
    }
    // A skip passes whatever the pieces show.
    if (skip_val || (right >= counted && solvable())) {
        succeed();
        return;
    }
    move = true;
    press = false;
}

void move_puzzle1::reset_board() {
    for (int k = 1; k <= kCells; ++k)
        if (engine::NodeRef b = piece(k); b && property_of(b)) {
            // A glide still running would carry the piece away from its restored place.
            game().tweens().kill(*b);
            Property& p = *property_of(b);
            p.restore_position_and_scale();
            p.val = k;
            p.pro = 1;
        }
}

void move_puzzle1::validate(PuzzleReport& report) const {
    // The fillers are required too, because cycles run through their cells: cycle 2 goes 10, 13,
    // 6, 14.
    require_numbered_children(report, node(), "b", 1, kCells, "pieces");
    require_numbered_children(report, node(), "btn", 1, total_buttons, "buttons");
}

} // namespace puzzles
