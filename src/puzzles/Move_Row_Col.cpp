/*
 * Keeps the board in two linked records: the id of each cell says what is on it ("empty", "no",
 * "block" or a block number), and the pos of each block says which cell it is on. on_clk stores
 * the tapped block's cell in clip_pos and shows the arrows that arrow_open allows; btn_clk then
 * asks landing_cell for the resting place, updates both records and starts the slide. check_fun
 * compares only the pos values with the targets, after the slide time has passed.
 */
#include "puzzles/Move_Row_Col.hpp"

#include "core/Global.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/NodeRef.hpp"
#include "puzzles/frame/Pieces.hpp"
#include "puzzles/frame/Property.hpp"
#include "puzzles/frame/PuzzleReport.hpp"

namespace puzzles {

namespace {

constexpr const char* kBlockId = "b_mc";
constexpr const char* kButtonId = "button";

} // namespace

void Move_Row_Col::describe(engine::Describe<Move_Row_Col>& d) {
    d.field("Skip", &Move_Row_Col::Skip).operation("check_fun", &Move_Row_Col::check_fun);
    describe_frame(d);
}

engine::NodeRef Move_Row_Col::block(int k) const {
    return node().child(numbered("b", k));
}

engine::NodeRef Move_Row_Col::arrow(int d) const {
    return arrow_mc ? arrow_mc->child(numbered("btn", d)) : nullptr;
}

Property* Move_Row_Col::cell(int n) const {
    // Callers step past the edges of the board on purpose. They get null here, and state turns
    // that into a text that is neither "empty" nor "no", which ends a slide.
    if (n < 1 || n > total_boxes)
        return nullptr;
    return property_of(node().child(numbered("h", n)));
}

std::string Move_Row_Col::state(int n) const {
    const Property* c = cell(n);
    return c ? c->id : std::string();
}

void Move_Row_Col::start() {
    PuzzleFrame::start();
    arrow_mc = node().child("arrow_mc");
    for (int n = 1; n <= total_boxes; ++n)
        if (engine::NodeRef h = node().child(numbered("h", n)))
            ensure_property(*h);
    for (int d = 1; d <= 4; ++d)
        if (engine::NodeRef a = arrow(d)) {
            Property& p = ensure_property(*a);
            ensure_collider(*a);
            p.val = d;
            p.id = kButtonId;
        }
    for (int k = 1; k <= total_objects; ++k)
        if (engine::NodeRef b = block(k)) {
            Property& p = ensure_property(*b);
            // Recorded once, before any slide, because reset_board brings the block back to this
            // state.
            if (!p.has_started())
                p.record_start_state();
            ensure_collider(*b);
        }
    // Cells come first: set_up_cells writes the id of each cell anew and would wipe out the block
    // numbers that set_up_blocks puts there.
    set_up_cells();
    set_up_blocks();
}

void Move_Row_Col::set_up_cells() {
    for (int n = 1; n <= total_boxes; ++n) {
        Property* c = cell(n);
        if (!c)
            continue;
        c->id = "empty";
        c->val = n;
        // Cell 12 gets row 11 / 7 + 1 = 2 and column 11 % 7 + 1 = 5. Its kind is at index 11, as
        // cells count from 1 and col_arr from 0.
        c->row = (n - 1) / row_count + 1;
        c->col = (n - 1) % row_count + 1;
        const int kind = col_arr[static_cast<std::size_t>(n - 1)];
        if (kind == -1)
            c->id = "no";
        if (kind == 0) {
            c->row = 0; // a wall lies in no block's row
            c->id = "block";
        }
    }
}

void Move_Row_Col::set_up_blocks() {
    for (int k = 1; k <= total_objects; ++k) {
        Property* p = property_of(block(k));
        if (!p)
            continue;
        p->id = kBlockId;
        p->val = k;
        p->pos = b_pos_arr[static_cast<std::size_t>(k)];
        // The cell takes the block's number as its id, so it no longer reads "empty" and stops
        // other blocks. Block 4 starts on cell 5, so h5 gets "4".
        if (Property* c = cell(p->pos))
            c->id = std::to_string(k);
    }
}

bool Move_Row_Col::takes_press(engine::NodeRef target) const {
    const Property* p = property_of(target.get());
    return target.name() == "skip" || (p && (p->id == kBlockId || p->id == kButtonId));
}

void Move_Row_Col::on_press(engine::NodeRef target) {
    const Property* p = property_of(target.get());
    if (p && p->id == kButtonId)
        btn_clk(target);
    else
        on_clk(target);
}

bool Move_Row_Col::in_line(int n, int from, int step) const {
    const Property* c = cell(n);
    const Property* f = cell(from);
    if (!c || !f)
        return false;
    // Neighbouring numbers can lie in different rows: cells 7 and 8 differ by 1, but 7 ends row 1
    // and 8 begins row 2. Steps of 7 keep the column, so there the range check in cell does the
    // work.
    return (step == 1 || step == -1) ? c->row == f->row : c->col == f->col;
}

bool Move_Row_Col::arrow_open(int step) const {
    const int next = clip_pos + step;
    if (!in_line(next, clip_pos, step))
        return false;
    if (state(next) == "empty")
        return true;
    // A pass-through cell next to the block opens the arrow only if the cell behind it is empty,
    // since the block may not rest on it. From cell 3 going right, cell 4 is pass-through, so the
    // arrow stays hidden while a block is on cell 5.
    return state(next) == "no" && cell(next + step) && state(next + step) == "empty";
}

void Move_Row_Col::on_clk(engine::NodeRef target) {
    if (target.name() == "skip") {
        skip_tapped();
        return;
    }
    if (core::Global* g = global())
        g->Play_Sound("Clk_snd");
    if (!arrow_mc)
        return;
    arrow_mc->set_active(true);
    clip_pos = property_of(target.get())->pos;
    arrow_mc->set_local_position(target.local_position());
    // The arrows may still show the directions of the block tapped before, so all four are hidden
    // before the open ones appear.
    for (int d = 1; d <= 4; ++d)
        if (engine::NodeRef a = arrow(d))
            a->set_active(false);
    for (int d = 1; d <= 4; ++d)
        if (engine::NodeRef a = arrow(d); a && arrow_open(kSteps[static_cast<std::size_t>(d)]))
            a->set_active(true);
}

int Move_Row_Col::landing_cell(int step) const {
    int landing = 0;
    // From cell 5 going down on an otherwise empty column, the loop passes 12, 19, 26, 33 and 40
    // and ends with 47, as 54 is off the board. With a block on 33 it stops at 19: cell 26 is
    // pass-through and the cell behind it is taken. The look-ahead runs after landing is set, so
    // the current cell counts as the resting place.
    for (int c = clip_pos + step;; c += step) {
        const std::string here = state(c);
        if (!in_line(c, clip_pos, step) || (here != "empty" && here != "no"))
            break;
        landing = c;
        if (cell(c + step) && state(c + step) == "no" && cell(c + 2 * step) &&
            state(c + 2 * step) != "empty")
            break; // no rest in front of a pass-through cell with nothing free behind it
    }
    return landing;
}

engine::NodeRef Move_Row_Col::block_on(int n) const {
    for (int k = 1; k <= total_objects; ++k)
        if (const Property* p = property_of(block(k)); p && p->pos == n)
            return block(k);
    return nullptr;
}

void Move_Row_Col::btn_clk(engine::NodeRef arrow_node) {
    if (arrow_mc)
        arrow_mc->set_active(false);
    const int d = property_of(arrow_node.get())->val;
    if (d < 1 || d > 4)
        return;
    const int landing = landing_cell(kSteps[static_cast<std::size_t>(d)]);
    engine::NodeRef b = block_on(clip_pos);
    // A landing of 0 is no cell, so this gives null and the press ends with only the cross hidden.
    Property* to = cell(landing);
    if (!to || !b)
        return;
    Property& p = *property_of(b);
    // Both cell ids and pos have to change together: arrow_open and landing_cell read the ids,
    // while block_on and check_fun read pos. The two cells differ, because the search starts one
    // step away from clip_pos.
    to->id = std::to_string(p.val);
    if (Property* from = cell(clip_pos))
        from->id = "empty";
    p.pos = landing;
    const engine::Vec3 at = to->node().local_position();
    // No press until the block has arrived: the cross would show halfway along its slide.
    move = false;
    game().tweens().move_local(*b, at, kSlideTime);
    invoke("check_fun", kSlideTime);
}

void Move_Row_Col::check_fun() {
    succeed_when_all_placed(
        total_objects, [this](int k) { return block(k); },
        [this](int k) {
            const Property* p = property_of(block(k));
            return p && p->pos == ans_pos_arr[static_cast<std::size_t>(k)];
        });
}

void Move_Row_Col::reset_board() {
    drop_pending_check(); // input comes back at once, not when the left slide would have ended
    for (int d = 1; d <= 4; ++d)
        if (engine::NodeRef a = arrow(d))
            a->set_active(false);
    // Clears the block numbers left on the cells by earlier slides; set_up_blocks below then marks
    // the start cells again.
    set_up_cells();
    for (int k = 1; k <= total_objects; ++k)
        if (engine::NodeRef b = block(k); b && property_of(b)) {
            // A slide still running would pull the block away from the restored position.
            game().tweens().kill(*b);
            property_of(b)->restore_position_and_scale();
            show_glow(b, false); // every block is back on its start cell, off its target
        }
    set_up_blocks();
}

void Move_Row_Col::validate(PuzzleReport& report) const {
    require_numbered_children(report, node(), "h", 1, total_boxes, "cells");
    require_numbered_children(report, node(), "b", 1, total_objects, "blocks");
    if (engine::NodeRef cross = node().child("arrow_mc"))
        require_numbered_children(report, *cross, "btn", 1, 4, "arrows");
    else
        report.require_child(node(), "arrow_mc", "arrow_mc");
}

} // namespace puzzles
