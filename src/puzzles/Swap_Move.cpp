/*
 * Runs a board whose pieces move either by exchange with an empty piece or by the turn of a
 * four-cell cycle. on_press() splits the taps: a button goes through start_turn() to move_fun(),
 * which turns one row of main_move_arr(), while piece_tapped() collects the exchange pair in
 * mclip1 and mclip2. Both kinds of move clear `move` and schedule check_fun() for when the motion
 * is due to end.
 */
#include "puzzles/Swap_Move.hpp"

#include "engine/Describe.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "puzzles/frame/Pieces.hpp"
#include "puzzles/frame/Property.hpp"
#include "puzzles/frame/PuzzleReport.hpp"

#include <optional>

namespace puzzles {

namespace {

constexpr const char* kEmpty = "empty";

} // namespace

void Swap_Move::describe(engine::Describe<Swap_Move>& d) {
    d.operation("move_fun", &Swap_Move::move_fun);
    describe_board(d);
}

const NeighbourTable& Swap_Move::main_arr() {
    static const NeighbourTable table{
        {0}, {}, {8}, {}, {}, {}, {12}, {}, {2}, {}, {}, {}, {6}, {4, 5, 6}, {4, 5, 6}, {4, 5, 6},
    };
    return table;
}

// The repeated first cell closes the ring: row 1 yields the pairs 1-2, 2-3, 3-4 and 4-1. Row 4
// shares cells 3 and 4 with row 1 and cells 9 and 10 with row 3. Row 2 shares none, so pieces
// enter or leave cells 5 to 8 only by exchange.
const std::array<std::array<int, 6>, Swap_Move::total_buttons + 1>& Swap_Move::main_move_arr() {
    static const std::array<std::array<int, 6>, total_buttons + 1> cycles{{
        {0, 0, 0, 0, 0, 0},
        {0, 1, 2, 3, 4, 1},
        {0, 5, 6, 7, 8, 5},
        {0, 9, 10, 11, 12, 9},
        {0, 3, 4, 10, 9, 3},
    }};
    return cycles;
}

void Swap_Move::start() {
    SwapBoard::start();
    // start_turn() reads the button number from the node name, not from this val.
    for (int b = 1; b <= total_buttons; ++b)
        if (engine::NodeRef button = node().child(numbered("btn", b))) {
            ensure_collider(*button);
            ensure_property(*button).val = b;
        }
}

void Swap_Move::prepare_piece(Property& piece, int k) {
    if (k > total_objects - how_many_empty)
        piece.id = kEmpty;
}

bool Swap_Move::is_empty(engine::NodeRef piece) {
    const Property* p = property_of(piece);
    return p && p->id == kEmpty;
}

void Swap_Move::on_press(engine::NodeRef target) {
    if (target.name().find("btn") != std::string::npos)
        start_turn(target);
    else
        click_fun(target);
}

void Swap_Move::piece_tapped(engine::NodeRef tapped) {
    // An empty neighbour row, such as that of cell 5, keeps a piece there from being selected.
    if (!mclip1 && !is_empty(tapped.get()) && !neighbours_of(cell_of(tapped.get())).empty()) {
        select(tapped, tapped.local_scale());
        return;
    }
    if (mclip1 && is_empty(tapped.get())) {
        mclip2 = tapped.get();
        stop_pulse();
        restore_scale(mclip1.get());
        temp_arr = neighbours_of(cell_of(mclip1.get()));
        if (reaches(cell_of(mclip1.get()), cell_of(mclip2.get()))) {
            play("move_btn_snd");
            move = false;
            run_move(move_style().exchange_time);
            invoke("check_fun", move_style().exchange_check);
            return;
        }
    }
    // Reached by an empty piece tapped first, a piece on a cell without partner, a second
    // non-empty piece, or an empty piece out of reach. In the last case mclip2 is already set, so
    // drop_selection() clears both.
    refuse();
    drop_selection();
}

void Swap_Move::drop_selection() {
    stop_pulse();
    restore_scale(mclip1.get());
    lower(mclip1.get());
    lower(mclip2.get());
    mclip1 = nullptr;
    mclip2 = nullptr;
}

void Swap_Move::start_turn(engine::NodeRef button) {
    const std::optional<int> b = number_after(button.name(), 3);
    if (!b || *b < 1 || *b > total_buttons) {
        log().error(button.path() + ": Swap_Move: the button names no cycle 1 to " +
                    std::to_string(total_buttons));
        return;
    }
    turning = *b;
    count1 = 1;
    play("clk_snd");
    start_cycle_turn(node(), total_objects);
    move_fun();
}

void Swap_Move::move_fun() {
    const auto& entry = main_move_arr()[static_cast<std::size_t>(turning)];
    // Dropping entry 0 makes the list start at the first cell, matching the zero-based step:
    // count1 = 1 is passed as 0.
    const std::vector<int> cycle(entry.begin() + 1, entry.end()); // entry 0 is never read
    move = false;
    // A missing piece (reported at start) ends the turn short.
    count1 = turn_cycle(node(), total_objects, cycle, count1 - 1, kStepTime) + 1;
    invoke("check_fun", kStepTime);
}

// A button turn picks no pair, and may come while only mclip1 is set, so the base exchange runs
// only with both.
void Swap_Move::complete_move() {
    if (mclip1 && mclip2)
        SwapBoard::complete_move();
}

// The answers of pieces 1 to 8 are the cells 5 to 12, so a solved board leaves the empty pieces on
// cells 1 to 4 in whatever order.
bool Swap_Move::board_solved() {
    return count_on_answer(ans_arr, kCheckedPieces, "") >= kCheckedPieces;
}

void Swap_Move::validate(PuzzleReport& report) const {
    validate_pieces(report);
    require_numbered_children(report, node(), "btn", 1, total_buttons, "buttons");
}

} // namespace puzzles
