/*
 * Plays three kinds of swapping board, chosen by how_many_empty: at 0 two pieces trade places, at
 * 1 a piece slides into a single hole, and above 1 tokens move among several empty spots. start
 * turns the designer's texts into answer_arr and the neighbour lists in main_arr, on which later
 * moves and checks rely. mclip1 is the piece being moved and mclip2 its counterpart; a slide holds
 * move false and the mouse off. After a move, board_solved compares the pieces with answer_arr,
 * and on_checked either ends the puzzle or hands control back.
 */
#include "puzzles/Swap_All_in_One.hpp"

#include "core/Global.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "puzzles/frame/Pieces.hpp"
#include "puzzles/frame/Property.hpp"
#include "puzzles/frame/PuzzleReport.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace puzzles {

namespace {

constexpr float kSlidePulse = 1.2f;
constexpr float kSlidePulseHalf = 0.2f;
constexpr int kLastEase = static_cast<int>(engine::Ease::InOutElastic);

} // namespace

void Swap_All_in_One::describe(engine::Describe<Swap_All_in_One>& d) {
    d.field("answer", &Swap_All_in_One::answer)
        .field("how_many_empty", &Swap_All_in_One::how_many_empty)
        .field("path_arr", &Swap_All_in_One::path_arr)
        .field("path_available", &Swap_All_in_One::path_available)
        .field("check_value_only", &Swap_All_in_One::check_value_only)
        .field("self_puzzle", &Swap_All_in_One::self_puzzle)
        .field("saw_another_hint", &Swap_All_in_One::saw_another_hint)
        .field("iobj_remove", &Swap_All_in_One::iobj_remove)
        .field("iobj_conditions", &Swap_All_in_One::iobj_conditions)
        .field("_moveDuration", &Swap_All_in_One::_moveDuration)
        .field("_moveEffect", &Swap_All_in_One::_moveEffect)
        .field("move_effect", &Swap_All_in_One::move_effect)
        .field("move_with_rot", &Swap_All_in_One::move_with_rot)
        .operation("move_enab_fun", &Swap_All_in_One::move_enab_fun);
    describe_board(d);
}

int Swap_All_in_One::piece_count() const {
    // The length of path_arr sets the number of pieces even when path_available is off; the cap
    // keeps cell numbers within main_arr.
    return std::min(static_cast<int>(path_arr.size()), kMaxPieces);
}

// For "3,12" the first pass reads 3 up to the comma, the second reads 12 up to the end and returns
// both. An empty entry, a space, a stray character or a number too large for int gives nullopt,
// while an empty text is a valid empty list.
std::optional<std::vector<int>> Swap_All_in_One::parse_list(std::string_view text) {
    std::vector<int> values;
    if (text.empty())
        return values;
    std::size_t at = 0;
    while (true) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        int value = 0;
        const char* first = text.data() + at;
        const char* last = text.data() + comma;
        const auto [end, error] = std::from_chars(first, last, value);
        if (first == last || error != std::errc() || end != last)
            return std::nullopt;
        values.push_back(value);
        if (comma == text.size())
            return values;
        at = comma + 1;
    }
}

std::optional<std::vector<int>> Swap_All_in_One::parse_answer(std::string_view text) {
    // parse_list takes a comma at the end as an empty last entry and fails, so one is removed
    // first: "2,1," becomes "2,1".
    if (!text.empty() && text.back() == ',')
        text.remove_suffix(1);
    return parse_list(text);
}

void Swap_All_in_One::start() {
    if (!answer.empty())
        answer_arr = parse_answer(answer).value_or(std::vector<int>{});
    // main_arr is indexed by cell number from 1, path_arr from 0. A text that does not parse
    // leaves its cell with an empty list.
    if (path_available)
        for (int c = 1; c <= piece_count(); ++c)
            main_arr[static_cast<std::size_t>(c)] =
                parse_list(path_arr[static_cast<std::size_t>(c - 1)]).value_or(std::vector<int>{});
    SwapBoard::start();
    if (how_many_empty == 1)
        mclip2 = piece(piece_count()); // the hole, for the life of the board
}

// On a token board the empty spots are the last pieces: with 10 pieces and 3 empty, pieces 1 to 7
// get pro 1 and 8 to 10 do not.
void Swap_All_in_One::prepare_piece(Property& piece, int k) {
    if (how_many_empty > 1 && k <= piece_count() - how_many_empty)
        piece.pro = 1;
}

MoveStyle Swap_All_in_One::move_style() const {
    MoveStyle style;
    style.exchange_time = style.token_time = _moveDuration;
    style.exchange_check = style.token_check = _moveDuration + 0.1f;
    style.refused_token_wait = 0.2f;
    if (_moveEffect >= 0 && _moveEffect <= kLastEase)
        style.ease = static_cast<engine::Ease>(_moveEffect);
    style.spin = move_with_rot;
    style.locks_mouse = true;
    style.pulse_from_stored = true;
    return style;
}

bool Swap_All_in_One::move_allowed(int from_cell, int to_cell) const {
    return !path_available || reaches(from_cell, to_cell);
}

void Swap_All_in_One::move_enab_fun() {
    move = true;
    registry().mouse_enabled = true;
}

void Swap_All_in_One::update() {
    leave_trail();
    PuzzleFrame::update();
}

// Runs once per update and drops a fading copy of the moving piece while move is false, so ghosts
// line its path. A ghost lives for half the move time.
void Swap_All_in_One::leave_trail() {
    if (move || !mclip1 || !move_effect || !global())
        return;
    engine::NodeRef tmpl = global()->Prefab_Move_effect.get();
    if (!tmpl)
        return;
    engine::NodeRef ghost = game().instantiate(*tmpl, node());
    if (!ghost)
        return;
    const float life = _moveDuration * 0.5f;
    ghost->set_local_position(mclip1->local_position());
    ghost->set_local_scale(property_of(mclip1.get())->scale);
    if (const engine::Sprite* from = mclip1->sprite()) {
        engine::Sprite& sprite = ghost->sprite() ? *ghost->sprite() : ghost->add_sprite();
        sprite.picture = from->picture;
        sprite.size = from->size;
        sprite.sorting_order = from->sorting_order - 1;
        sprite.color.a = 0.5f;
    }
    game()
        .tweens()
        .fade_sprite(*ghost, 0, life)
        .on_complete([this, ghost] { game().destroy(*ghost); })
        .owner(*this);
}

void Swap_All_in_One::on_press(engine::NodeRef target) {
    if (how_many_empty == 0)
        click_fun(target);
    else if (how_many_empty == 1)
        single_empty_click_fun(target);
    else
        multi_empty_click_fun(target);
}

void Swap_All_in_One::single_empty_click_fun(engine::NodeRef target) {
    if (target.name() == "skip") {
        skip_tapped();
        return;
    }
    const Property* p = property_of(target.get());
    if (!p)
        return;
    lower(target.get());
    // A set mclip1 means a slide is under way, and the hole itself cannot slide.
    if (mclip1 || target.get() == mclip2 || !mclip2)
        return;
    registry().mouse_enabled = false;
    move = false;
    play("clk_snd");
    mclip1 = target.get();
    engine::TweenManager& tweens = game().tweens();
    // The pulse is built on the stored scale, not the current one, so repeated taps do not add up:
    // 1 grows to 1.2 and returns to 1.
    const engine::Vec3 base = p->scale;
    scale_Sequence = tweens.sequence();
    scale_Sequence
        .append(tweens.scale(target, {base.x * kSlidePulse, base.y * kSlidePulse, base.z},
                             kSlidePulseHalf))
        .append(tweens.scale(target, base, kSlidePulseHalf))
        .target(target);
    current_target = nullptr;
    raise(target, target);
    temp_arr = neighbours_of(cell_of(target.get()));
    if (move_allowed(cell_of(target.get()), cell_of(mclip2.get()))) {
        play("move_btn_snd");
        run_move(_moveDuration);
        invoke("check_fun", _moveDuration + 0.1f);
        return;
    }
    // A refused piece is released at once, and the mouse comes back after 0.2 through
    // move_enab_fun, because no check follows that would restore it.
    refuse();
    mclip1 = nullptr;
    invoke("move_enab_fun", 0.2f);
}

// Token mode reads "skip" and "view" as the exchange mode does; only a piece differs.
void Swap_All_in_One::multi_empty_click_fun(engine::NodeRef target) {
    click_fun(target);
}

void Swap_All_in_One::piece_tapped(engine::NodeRef tapped) {
    if (how_many_empty > 1)
        token_tap(tapped);
    else
        exchange_tap(tapped);
}

void Swap_All_in_One::complete_move() {
    exchange_vals();
    lower(mclip1.get());
    lower(mclip2.get());
    if (how_many_empty <= 1)
        mclip1 = nullptr; // exchange and sliding boards; a token stays selected
    if (how_many_empty != 1)
        mclip2 = nullptr; // the hole of a sliding board stays
}

int Swap_All_in_One::tested_count() const {
    // With 9 pieces and 1 empty, 8 are tested; a check_value_only of 4 tests pieces 1 to 4
    // instead. The clamp keeps a designer value larger than the board within it.
    const int tested = check_value_only != 0 ? check_value_only : piece_count() - how_many_empty;
    return std::clamp(tested, 0, piece_count());
}

void Swap_All_in_One::show_glow(int k, bool shown) {
    engine::NodeRef b = piece(k);
    if (engine::NodeRef glow = b ? b->child("glow") : nullptr)
        glow->set_active(shown && clue_holds());
}

// Piece k passes if its id is "no", if its val is the wanted one, or if a tested piece with the
// same id has that val, which makes equal pieces interchangeable. With answer "1,2", pieces 1 and
// 2 sharing id "5" pass with vals 2 and 1. The caller must make sure that k is within answer_arr.
bool Swap_All_in_One::piece_counts(int k, int tested) {
    const Property* p = property_of(piece(k));
    if (!p)
        return false;
    if (p->id == "no")
        return true;
    const int wanted = answer_arr[static_cast<std::size_t>(k - 1)];
    if (p->val == wanted) {
        show_glow(k, true);
        return true;
    }
    if (p->id.empty() || p->id == "0")
        return false;
    for (int j = 1; j <= tested; ++j) {
        const Property* other = property_of(piece(j));
        if (other && other->id == p->id && other->val == wanted) {
            show_glow(j, true);
            return true;
        }
    }
    return false;
}

bool Swap_All_in_One::board_solved() {
    const int tested = tested_count();
    // Glows are cleared in a pass of their own, because piece_counts may light a piece other than
    // k, and clearing inside the counting loop could put that glow out again.
    for (int k = 1; k <= tested; ++k)
        show_glow(k, false);
    std::string cells;
    int right = 0;
    for (int k = 1; k <= tested; ++k) {
        cells += std::to_string(cell_of(piece(k))) + ",";
        if (static_cast<std::size_t>(k) <= answer_arr.size() && piece_counts(k, tested))
            ++right;
    }
    log().info(cells);
    log().info("cnt..." + std::to_string(right));
    const int needed = how_many_empty == 0 ? piece_count() : piece_count() - how_many_empty;
    // With check_value_only at 4 on a full board of 9, right can reach no more than 4, so the
    // second test is what lets it pass.
    return right >= needed || (check_value_only != 0 && right >= check_value_only);
}

void Swap_All_in_One::on_checked(bool solved) {
    if (solved && clue_holds()) {
        move = true;
        succeed();
        return;
    }
    // A right board without the clue does not end the puzzle; play goes on as after a wrong one.
    if (solved)
        log().info("Please Watch Hint...." + std::to_string(current_zoom()));
    move = true;
    registry().mouse_enabled = true;
}

void Swap_All_in_One::reset_board() {
    for (int c = 1; c <= piece_count(); ++c)
        if (engine::NodeRef b = piece(c))
            if (engine::NodeRef glow = b->child("glow"))
                glow->set_active(false);
    SwapBoard::reset_board();
}

void Swap_All_in_One::reset_selection() {
    stop_pulse();
    mclip1 = nullptr;
    // start sets the hole once, so clearing it here would make single_empty_click_fun ignore later
    // taps.
    if (how_many_empty != 1)
        mclip2 = nullptr;
}

void Swap_All_in_One::validate(PuzzleReport& report) const {
    // The raw size is tested because piece_count is already capped and would hide the excess.
    if (path_arr.size() > static_cast<std::size_t>(kMaxPieces))
        report.problem(node(), "path_arr",
                       "has " + std::to_string(path_arr.size()) + " entries; at most " +
                           std::to_string(kMaxPieces) + " pieces fit the neighbour table");
    if (how_many_empty < 0 || how_many_empty >= static_cast<int>(path_arr.size()))
        report.problem(node(), "how_many_empty",
                       std::to_string(how_many_empty) + " empty spots on a board of " +
                           std::to_string(path_arr.size()) + " pieces");
    validate_pieces(report);
    validate_texts(report);
}

void Swap_All_in_One::validate_texts(PuzzleReport& report) const {
    const int n = piece_count();
    if (path_available)
        for (int c = 1; c <= n; ++c) {
            const std::string& text = path_arr[static_cast<std::size_t>(c - 1)];
            const std::string field = "path_arr[" + std::to_string(c - 1) + "]";
            const auto cells = parse_list(text);
            if (!cells) {
                report.problem(node(), field, "\"" + text + "\" is not a list of cell numbers");
                continue;
            }
            for (int cell : *cells)
                if (cell < 1 || cell > n)
                    report.problem(node(), field,
                                   "names cell " + std::to_string(cell) + ", outside 1 to " +
                                       std::to_string(n));
        }
    const auto answers = parse_answer(answer);
    if (!answers) {
        report.problem(node(), "answer", "\"" + answer + "\" is not a list of cell numbers");
        return;
    }
    // Pieces past the end of the answer do not count as right, so with 7 entries for 8 tested
    // pieces the needed total is out of reach.
    if (answer.empty())
        report.warning(node(), "answer", "is empty: only the skip solves the puzzle");
    else if (static_cast<int>(answers->size()) < tested_count())
        report.problem(node(), "answer",
                       "has " + std::to_string(answers->size()) + " entries for " +
                           std::to_string(tested_count()) + " tested pieces");
    // A value of -1 passes without a warning, though move_style treats it like others outside the
    // range and keeps the default ease.
    if (_moveEffect < -1 || _moveEffect > kLastEase)
        report.warning(node(), "_moveEffect",
                       std::to_string(_moveEffect) + " names no ease; the default is used");
}

} // namespace puzzles
