/*
 * Lets two pieces on a board change places. A press reaches click_fun, which passes a piece to
 * piece_tapped; one tap stores a piece in mclip1 and starts its pulse, the next puts the partner
 * in mclip2 and tests the pair with move_allowed. An allowed move clears `move`, tweens both
 * pieces and schedules check_fun, which has to fire after the tweens end. There, through
 * complete_move, the two `val` numbers change hands, so during the tween the board still reads as
 * it did before the move.
 */
#include "puzzles/swap/SwapBoard.hpp"

#include "core/Global.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "puzzles/frame/Pieces.hpp"
#include "puzzles/frame/Property.hpp"

#include <utility>

namespace puzzles {

namespace {

constexpr float kPulseScale = 1.15f;
constexpr float kPulseHalf = 0.5f;
constexpr int kRaise = 5;

const std::vector<int> kNoNeighbours;

void set_order(engine::NodeRef piece, int order) {
    if (engine::Sprite* sprite = piece.sprite())
        sprite->sorting_order = order;
}

int stored_order(engine::NodeRef piece) {
    const Property* p = property_of(piece.get());
    return p ? p->sort_order : 0;
}

} // namespace

void SwapBoard::start() {
    PuzzleFrame::start();
    build_board();
}

void SwapBoard::build_board() {
    for (int k = 1; k <= piece_count(); ++k) {
        engine::NodeRef b = piece(k);
        if (!b)
            continue;
        Property& p = ensure_property(*b);
        if (!p.has_started())
            p.record_start_state(); // the reset needs it before the piece's own first frame
        ensure_collider(*b);
        p.val = k;
        // Last, so that a member's hook finds the start state recorded, the collider present and
        // `val` set.
        prepare_piece(p, k);
    }
}

bool SwapBoard::takes_press(engine::NodeRef target) const {
    return PuzzleFrame::takes_press(target) || target.name() == "view";
}

engine::NodeRef SwapBoard::piece(int k) const {
    return node().child(numbered("b", k));
}

int SwapBoard::cell_of(engine::NodeRef piece) {
    const Property* p = property_of(piece);
    return p ? p->val : 0;
}

const std::vector<int>& SwapBoard::neighbours_of(int cell) const {
    const NeighbourTable& table = neighbour_table();
    // A piece without a Property reports cell 0 and so gets the empty list. A table of 10 entries
    // answers for cells 1 to 9.
    if (cell < 1 || cell >= static_cast<int>(table.size()))
        return kNoNeighbours;
    return table[static_cast<std::size_t>(cell)];
}

bool SwapBoard::reaches(int from_cell, int to_cell) const {
    for (int c : neighbours_of(from_cell))
        if (c == to_cell)
            return true;
    return false;
}

void SwapBoard::play(const char* sound) {
    if (core::Global* g = global())
        g->Play_Sound(sound);
}

void SwapBoard::refuse() {
    play("wrong_clk_snd");
    if (core::Global* g = global())
        g->shake_effect();
}

void SwapBoard::lower(engine::NodeRef piece) {
    if (piece)
        set_order(*piece, stored_order(*piece));
}

// Counts from the stored order of `above`, not its present one, so raising twice does not climb:
// stored 3 gives 8 each time.
void SwapBoard::raise(engine::NodeRef piece, engine::NodeRef above) {
    set_order(piece, stored_order(above) + kRaise);
}

void SwapBoard::start_pulse(engine::NodeRef piece, engine::Vec3 base) {
    engine::TweenManager& tweens = game().tweens();
    const engine::Vec3 big{base.x * kPulseScale, base.y * kPulseScale, base.z};
    scale_Sequence = tweens.sequence();
    scale_Sequence.append(tweens.scale(piece, big, kPulseHalf))
        .append(tweens.scale(piece, base, kPulseHalf))
        .target(piece);
    scale_Sequence.loops(-1, engine::LoopType::Yoyo).keep().owner(*this);
}

void SwapBoard::stop_pulse() {
    scale_Sequence.kill();
    swap_Sequence.kill();
}

void SwapBoard::restore_scale(engine::NodeRef piece) {
    if (const Property* p = property_of(piece))
        piece->set_local_scale(p->scale);
}

void SwapBoard::click_fun(engine::NodeRef target) {
    if (target.name() == "skip") {
        skip_tapped();
        return;
    }
    if (target.name() == "view") {
        if (mclip1)
            show_neighbours();
        return;
    }
    // The piece steps use the tapped piece's Property without a null check and rely on this test;
    // a caller that bypasses click_fun must make it itself.
    if (property_of(target.get()))
        piece_tapped(target);
}

void SwapBoard::select(engine::NodeRef piece, engine::Vec3 base) {
    play("clk_snd");
    mclip1 = piece.get();
    start_pulse(piece, base);
    current_target = nullptr;
    raise(piece, piece);
    if (global() && global()->testing)
        show_neighbours();
}

void SwapBoard::show_neighbours() {
    engine::TweenManager& tweens = game().tweens();
    const engine::Vec2 turns = display_turns();
    // Pieces move, so cell c need not hold the piece numbered c: after b1 and b2 change places,
    // cell 2 holds b1. Hence the search over the vals.
    for (int c : neighbours_of(cell_of(mclip1.get())))
        for (int k = 1; k <= piece_count(); ++k) {
            engine::NodeRef b = piece(k);
            if (!b || cell_of(b) != c)
                continue;
            // Half a turn out, then back to the rounded start angle: 90 goes to 270 and returns to
            // 90.
            const float r =
                static_cast<float>(engine::round_half_even(b->local_euler().z + 180.0f));
            // Not kept: nothing plays a display again, and every selection makes a new one.
            tweens.sequence()
                .append(tweens.rotate(*b, {0, 0, r}, turns.x))
                .append(tweens.rotate(*b, {0, 0, r - 180.0f}, turns.y))
                .target(*b);
        }
}

void SwapBoard::exchange_tap(engine::NodeRef tapped) {
    const MoveStyle style = move_style();
    if (!mclip1) {
        const Property* p = property_of(tapped.get());
        select(tapped, style.pulse_from_stored ? p->scale : tapped.local_scale());
        return;
    }
    if (tapped.get() == mclip1)
        return;
    mclip2 = tapped.get();
    // The pulse has to end before the scale is put back, or its next step would write over the
    // stored scale.
    stop_pulse();
    restore_scale(mclip1.get());
    temp_arr = neighbours_of(cell_of(mclip1.get()));
    // A refused exchange ends the selection altogether, so the next tap picks a first piece again.
    // `move` has not been cleared yet, so nothing has to set it back.
    if (!move_allowed(cell_of(mclip1.get()), cell_of(mclip2.get()))) {
        refuse();
        lower(mclip1.get());
        lower(mclip2.get());
        mclip1 = nullptr;
        mclip2 = nullptr;
        return;
    }
    if (style.locks_mouse)
        registry().mouse_enabled = false;
    play("move_btn_snd");
    move = false;
    run_move(style.exchange_time);
    // The delay must exceed the tween time, as 0.3 s does 0.2 s by default; a member that
    // lengthens the tween has to lengthen this too.
    invoke("check_fun", style.exchange_check);
}

void SwapBoard::token_tap(engine::NodeRef tapped) {
    const MoveStyle style = move_style();
    const Property* p = property_of(tapped.get());
    if (p->pro == 1) {
        stop_pulse();
        restore_scale(mclip1.get());
        restore_scale(tapped.get());
        lower(tapped.get());
        select(tapped, p->scale);
        return;
    }
    if (p->pro != 0 || !mclip1)
        return;
    mclip2 = tapped.get();
    move = false;
    restore_scale(mclip1.get());
    temp_arr = neighbours_of(cell_of(mclip1.get()));
    if (!move_allowed(cell_of(mclip1.get()), cell_of(mclip2.get()))) {
        refuse();
        lower(mclip2.get());
        // Only the spot is let go: the token in mclip1 stays selected for another try. `move` is
        // already off here, so input has to be given back after the wait.
        mclip2 = nullptr;
        invoke("move_enab_fun", style.refused_token_wait);
        return;
    }
    play("move_btn_snd");
    engine::TweenManager& tweens = game().tweens();
    const engine::Vec3 base = property_of(mclip1.get())->scale;
    swap_Sequence = tweens.sequence();
    swap_Sequence.append(tweens.scale(*mclip1, {base.x * 1.4f, base.y * 1.4f, base.z}, 0.2f))
        .append(tweens.scale(*mclip1, base, 0.2f))
        .target(*mclip1)
        .keep();
    run_move(style.token_time);
    invoke("check_fun", style.token_check);
}

void SwapBoard::run_move(float duration) {
    const MoveStyle style = move_style();
    engine::TweenManager& tweens = game().tweens();
    // Both places are read before either tween starts, since each piece heads for where the other
    // stood. Both end at local z 0.
    temp_pos1 = mclip1->local_position().xy();
    temp_pos2 = mclip2->local_position().xy();
    tweens.move_local(*mclip1, {temp_pos2.x, temp_pos2.y, 0}, duration).ease(style.ease);
    tweens.move_local(*mclip2, {temp_pos1.x, temp_pos1.y, 0}, duration).ease(style.ease);
    if (style.spin) {
        spin(*mclip1, duration);
        spin(*mclip2, duration);
    }
    raise(*mclip2, *mclip1);
}

void SwapBoard::spin(engine::NodeRef b, float duration) {
    engine::TweenManager& tweens = game().tweens();
    // Two half turns the same way make a full one: from 90 to 270, then to 450, which looks like
    // 90 again. Over 0.2 s each half takes 0.1 s.
    const float r = static_cast<float>(engine::round_half_even(b.local_euler().z + 180.0f));
    tweens.sequence()
        .append(tweens.rotate(b, {0, 0, r}, duration * 0.5f))
        .append(tweens.rotate(b, {0, 0, r + 180.0f}, duration * 0.5f))
        .target(b);
}

void SwapBoard::exchange_vals() {
    Property* a = property_of(mclip1.get());
    Property* b = property_of(mclip2.get());
    if (a && b)
        std::swap(a->val, b->val);
}

void SwapBoard::complete_move() {
    exchange_vals();
    lower(mclip1.get());
    lower(mclip2.get());
    mclip1 = nullptr;
    mclip2 = nullptr;
}

void SwapBoard::check_fun() {
    // A skipped puzzle counts as solved whatever the pieces show, and the exchange of vals is left
    // out.
    if (skip_val) {
        on_checked(true);
        return;
    }
    // A win test that reads the vals, as count_on_answer does, needs them exchanged first;
    // otherwise it would judge the board before the move.
    complete_move();
    on_checked(solvable() && board_solved());
}

void SwapBoard::on_checked(bool solved) {
    if (!solved || !succeed())
        move = true;
}

// `alike` is asked with the owner of the answer cell first and the standing piece second. With
// answers 1, 2, 3 and pieces on cells 2, 1, 3 only b3 counts, giving 1; if b1 and b2 are alike
// both ways, the count is 3.
int SwapBoard::count_on_answer(const std::vector<int>& ans_arr, int count,
                               const std::string& prefix,
                               const std::function<bool(int, int)>& alike) {
    std::string cells;
    int right = 0;
    for (int k = 1; k <= count; ++k) {
        const int cell = cell_of(piece(k));
        cells += std::to_string(cell) + ",";
        for (int j = 1; j <= count && j <= static_cast<int>(ans_arr.size()); ++j)
            if (cell == ans_arr[static_cast<std::size_t>(j - 1)] &&
                (j == k || (alike && alike(j, k)))) {
                ++right;
                // One match is enough; without the break a repeated answer could count a piece
                // twice.
                break;
            }
    }
    log().info(prefix + cells);
    log().info("cnt..." + std::to_string(right));
    return right;
}

void SwapBoard::reset_board() {
    drop_pending_check(); // it would land in the next visit's selection
    for (int k = 1; k <= piece_count(); ++k) {
        engine::NodeRef b = piece(k);
        Property* p = property_of(b);
        if (!p)
            continue;
        // Tweens go first, or one still running would carry the piece away from its restored
        // place. Roles from prepare_piece are not set again here.
        game().tweens().kill(*b);
        p->restore_position_and_scale();
        p->val = k;
        lower(b);
    }
    reset_selection();
}

void SwapBoard::reset_selection() {
    stop_pulse();
    mclip1 = nullptr;
    mclip2 = nullptr;
}

void SwapBoard::validate_pieces(PuzzleReport& report) const {
    require_numbered_children(report, node(), "b", 1, piece_count(), "pieces");
}

} // namespace puzzles
