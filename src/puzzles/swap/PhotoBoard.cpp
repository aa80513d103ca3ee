/*
 * Runs a board of photo tiles that are shuffled at start and put right by exchanging two at a
 * time. A tile's Property holds the slot it stands in (val), its resting draw order (pos) and the
 * place where it began, which also defines the slot of that number. The first tap goes to select
 * and the second to exchange_with, which schedules check_fun. mclip1 and mclip2 hold the chosen
 * pair until check_fun or reset_board lets them go.
 */
#include "puzzles/swap/PhotoBoard.hpp"

#include "core/Global.hpp"
#include "engine/Game.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "puzzles/frame/Pieces.hpp"
#include "puzzles/frame/Property.hpp"
#include "puzzles/frame/PuzzleReport.hpp"

#include <numeric>
#include <utility>

namespace puzzles {

namespace {

constexpr float kPulseScale = 1.15f;
constexpr float kPulseHalf = 0.5f;
constexpr float kExchangeTime = 0.2f;
// Longer than kExchangeTime, so both tiles have landed when the check runs.
constexpr float kCheckDelay = 0.3f;
constexpr float kPlaceDelay = 0.01f;

std::vector<int> one_to(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 1);
    return v;
}

} // namespace

// Both lists begin as 1 to n: tile i belongs in slot i, and only change_arr is shuffled later.
PhotoBoard::PhotoBoard(int tiles)
    : PuzzleFrame(kFrameRules), total_objects(tiles), change_arr(one_to(tiles)),
      ans_arr(one_to(tiles)) {}

engine::NodeRef PhotoBoard::tile(int i) const {
    return node().child(numbered("b", i));
}

void PhotoBoard::start() {
    PuzzleFrame::start();
    if (core::Global* g = global())
        g->Shuffle_int_Array(change_arr);
    for (int i = 1; i <= total_objects; ++i) {
        engine::NodeRef t = tile(i);
        if (!t)
            continue;
        Property& p = ensure_property(*t);
        ensure_collider(*t);
        // With change_arr {2, 3, 1}, tile 1 stands in slot 2, tile 2 in slot 3 and tile 3 in slot
        // 1.
        p.val = change_arr[static_cast<std::size_t>(i - 1)];
        engine::NodeRef bg = t->child("bg");
        if (bg && bg->sprite() && !swap_image.empty())
            bg->sprite()->picture = swap_image;
        // Remembered so that draw_at_rest can lower the tile again after a selection.
        p.pos = t->sprite_mask() ? t->sprite_mask()->front_order : 0;
    }
    // After every tile's Property has recorded where it starts.
    invoke("pos_fun", kPlaceDelay);
}

void PhotoBoard::pos_fun() {
    for (int i = 1; i <= total_objects; ++i) {
        engine::NodeRef t = tile(i);
        // Reads the recorded start place, not the current one, because the slot's own tile may
        // already have been moved by an earlier pass of this loop.
        const Property* slot = property_of(tile(change_arr[static_cast<std::size_t>(i - 1)]));
        if (t && slot)
            t->set_local_position(slot->position);
    }
}

void PhotoBoard::draw_at(engine::NodeRef t, int order) {
    if (!t)
        return;
    if (engine::SpriteMask* mask = t->sprite_mask()) {
        mask->front_order = order;
        // The mask's range ends at the order given to the photo below, so the two must change
        // together for the tile to stay masked when raised.
        mask->back_order = order - 1;
    }
    if (engine::NodeRef bg = t->child("bg"); bg && bg->sprite())
        bg->sprite()->sorting_order = order;
}

void PhotoBoard::draw_at_rest(engine::NodeRef t) {
    if (const Property* p = property_of(t))
        draw_at(t, p->pos);
}

void PhotoBoard::click_fun(engine::NodeRef target) {
    if (target.name() == "skip") {
        skip_tapped();
        return;
    }
    // A second tap on the selected tile changes nothing; it stays selected.
    if (!property_of(target.get()) || target.get() == mclip1)
        return;
    if (!mclip1)
        select(target);
    else
        exchange_with(target);
}

void PhotoBoard::select(engine::NodeRef t) {
    if (core::Global* g = global())
        g->Play_Sound("clk_snd");
    mclip1 = t.get();
    engine::TweenManager& tweens = game().tweens();
    const engine::Vec3 base = t.local_scale();
    scale_Sequence = tweens.sequence();
    scale_Sequence
        .append(tweens.scale(t, {base.x * kPulseScale, base.y * kPulseScale, base.z}, kPulseHalf))
        .append(tweens.scale(t, base, kPulseHalf))
        .target(t);
    // Pulses without end until exchange_with or reset_board kills the sequence.
    scale_Sequence.loops(-1, engine::LoopType::Yoyo).keep().owner(*this);
    draw_at(t, property_of(t.get())->pos + kRaised);
}

void PhotoBoard::exchange_with(engine::NodeRef t) {
    mclip2 = t.get();
    scale_Sequence.kill();
    // The pulse may have been stopped at any size up to 1.15, so the recorded scale is put back.
    mclip1->set_local_scale(property_of(mclip1.get())->scale);
    if (core::Global* g = global())
        g->Play_Sound("move_btn_snd");
    move = false;
    // Kept whole, z included, for undo_exchange; the glides below aim at z 0.
    first_place_ = mclip1->local_position();
    second_place_ = mclip2->local_position();
    engine::TweenManager& tweens = game().tweens();
    tweens.move_local(*mclip1, {second_place_.x, second_place_.y, 0}, kExchangeTime);
    tweens.move_local(*mclip2, {first_place_.x, first_place_.y, 0}, kExchangeTime);
    // The first tile was already raised by select; the second joins it for the crossing.
    draw_at(mclip2.get(), property_of(mclip2.get())->pos + kRaised);
    invoke("check_fun", kCheckDelay);
}

void PhotoBoard::check_fun() {
    if (!skip_val) {
        Property* a = property_of(mclip1.get());
        Property* b = property_of(mclip2.get());
        if (a && b)
            std::swap(a->val, b->val);
        // Must follow the exchange of slots, as it clears both pointers.
        drop_selection();
        int home = 0;
        for (int i = 1; i <= total_objects; ++i) {
            const Property* p = property_of(tile(i));
            if (p && looks_at_home(i, p->val))
                ++home;
        }
        // A missing tile is never counted as home, so such a board ends only through the skip.
        if (home < total_objects || !solvable()) {
            move = true;
            return;
        }
    }
    succeed();
}

// Tiles with the same id look alike and may stand in for each other. If tiles 1 and 2 share an id,
// tile 1 in slot 2 passes, because the tile that belongs there matches it. Tile i must have a
// Property, which check_fun tests first.
bool PhotoBoard::looks_at_home(int i, int slot) const {
    if (slot == ans_arr[static_cast<std::size_t>(i - 1)])
        return true;
    const Property* mine = property_of(tile(i));
    // Without an id a tile has no twin, so only its own slot will do.
    if (mine->id.empty())
        return false;
    for (int j = 1; j <= total_objects; ++j)
        if (ans_arr[static_cast<std::size_t>(j - 1)] == slot) {
            const Property* home = property_of(tile(j));
            return home && home->id == mine->id;
        }
    return false;
}

void PhotoBoard::drop_selection() {
    draw_at_rest(mclip1.get());
    draw_at_rest(mclip2.get());
    mclip1 = nullptr;
    mclip2 = nullptr;
}

void PhotoBoard::reset_board() {
    // The tiles keep their places; only a selection or an exchange under way is undone.
    if (mclip2)
        undo_exchange();
    scale_Sequence.kill();
    if (const Property* p = property_of(mclip1.get()))
        mclip1->set_local_scale(p->scale);
    drop_selection();
}

// Putting the positions back is enough: the check that would have exchanged the slot numbers is
// dropped first, so val still fits the old places.
void PhotoBoard::undo_exchange() {
    drop_pending_check();
    engine::TweenManager& tweens = game().tweens();
    // The glides must stop before the places are restored, or they would move the tiles again.
    tweens.kill(*mclip1);
    tweens.kill(*mclip2);
    mclip1->set_local_position(first_place_);
    mclip2->set_local_position(second_place_);
}

void PhotoBoard::validate(PuzzleReport& report) const {
    require_numbered_children(report, node(), "b", 1, total_objects, "tiles");
    for (int i = 1; i <= total_objects; ++i)
        if (engine::NodeRef t = tile(i); t && !t->child("bg"))
            report.warning(*t, "bg", "has no child \"bg\" to show the photo");
    if (swap_image.empty())
        report.warning(node(), "swap_image", "is empty: the tiles show no photo");
}

} // namespace puzzles
