/*
 * Works out which pixels must be redrawn by comparing each frame's draw list with the one before.
 * update() swaps the two record lists, measures the new items in screen pixels, pairs them with
 * the old ones by node and kind, and collects the places of those that came, went, changed or
 * swapped order. Those rectangles are clipped to the screen and merged before they are returned.
 * The working lists are members refilled on later calls, so the returned reference holds this
 * result only until the next update().
 */
#include "DrawDamage.hpp"

#include "Input.hpp"
#include "Node.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Past this many separate rectangles, redrawing each costs more than redrawing their union.
constexpr std::size_t kMostRects = 16;
// Far outside any screen; keeps the conversion to int defined.
constexpr float kFar = 1e8f;

struct LocalBox {
    float min_x, min_y, max_x, max_y;
};

LocalBox centred(Vec2 size) {
    return {-size.x / 2, -size.y / 2, size.x / 2, size.y / 2};
}

// The part's extent in its node's local units, as the renderers draw it.
LocalBox local_box(const DrawItem& item, const DrawDamage::TextSize& text_size) {
    const Node& n = *item.node;
    switch (item.kind) {
    case DrawKind::Sprite:
        return centred(n.sprite()->size);
    case DrawKind::Text:
        return centred(text_size ? text_size(item) : n.text()->size);
    case DrawKind::Image:
        return centred(n.image()->size);
    case DrawKind::Raw:
        return centred(n.raw_image()->size);
    case DrawKind::Line: {
        const LineStrip& l = *n.line();
        const float half = std::max(std::fabs(l.start_width), std::fabs(l.end_width)) / 2;
        // Starts inside out, so that the first point sets all four sides.
        LocalBox box{kFar, kFar, -kFar, -kFar};
        for (const Vec3& p : l.points)
            box = {std::min(box.min_x, p.x), std::min(box.min_y, p.y), std::max(box.max_x, p.x),
                   std::max(box.max_y, p.y)};
        return {box.min_x - half, box.min_y - half, box.max_x + half, box.max_y + half};
    }
    case DrawKind::Particles: {
        // A burst flies six sizes out; each particle's square reaches under one more.
        const float reach = 7 * std::fabs(n.particles()->start_size);
        return {-reach, -reach, reach, reach};
    }
    }
    return {};
}

// A NaN would pass through the clamp, so record() replaces non-finite bounds before converting
// them.
int clamp_to_int(float v) {
    return static_cast<int>(std::clamp(v, -kFar, kFar));
}

// Rectangles that lie apart give a negative size: x 0 to 10 and x 20 to 25 give a width of 10 - 20
// = -10. damage() tests for emptiness before keeping the result.
PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect enclosing(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool key_less(const Node* a_node, DrawKind a_kind, const Node* b_node, DrawKind b_kind) {
    // std::less orders unrelated pointers consistently, which a plain < does not promise. Sorting
    // and searching in compare() must both use this order.
    return std::less<const Node*>()(a_node, b_node) || (a_node == b_node && a_kind < b_kind);
}

} // namespace

const std::vector<PixelRect>& DrawDamage::update(const DrawList& list, const TextSize& text_size) {
    previous_.swap(current_);
    const Vec2 screen = list.canvas() ? list.canvas()->screen_size : Vec2{};
    const bool same_screen = known_ && screen == screen_;
    screen_ = screen;
    record(list, text_size);
    rects_.clear();
    // Records made for another screen size cannot be compared, and an item without finite bounds
    // could be drawn anywhere.
    if (!same_screen || bad_bounds_)
        damage_whole();
    else
        compare();
    known_ = true;
    return rects_;
}

void DrawDamage::record(const DrawList& list, const TextSize& text_size) {
    current_.clear();
    bad_bounds_ = false;
    for (const DrawItem& item : list.items()) {
        const LocalBox box = local_box(item, text_size);
        float x0 = kFar, y0 = kFar, x1 = -kFar, y1 = -kFar;
        bool finite = true;
        // All four corners are needed, since a turned node can put its extremes at any of them.
        for (const float x : {box.min_x, box.max_x})
            for (const float y : {box.min_y, box.max_y}) {
                const Vec2 p = list.canvas()->world_to_screen(item.world.apply({x, y, 0}));
                finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
        if (!finite) {
            // The huge bounds also stay in the record, so if the item changes next frame,
            // everywhere it may have been is damaged.
            bad_bounds_ = true;
            x0 = y0 = -kFar;
            x1 = y1 = kFar;
        }
        // A pixel more on every side: rasterisers round edges either way.
        const int left = clamp_to_int(std::floor(x0)) - 1, top = clamp_to_int(std::floor(y0)) - 1;
        const int right = clamp_to_int(std::ceil(x1)) + 1, bottom = clamp_to_int(std::ceil(y1)) + 1;
        // An item from x 10.2 to 20.5 gets left 9, right 22 and width 13. Even bounds clamped at
        // both ends are only 200,000,002 wide, which fits a 32-bit int.
        current_.push_back(
            {item.node, item.kind, item.look, {left, top, right - left, bottom - top}});
    }
}

void DrawDamage::compare() {
    keys_.clear();
    // Old node pointers are only compared, never followed, as the node may be gone by now.
    for (std::size_t j = 0; j < previous_.size(); ++j)
        keys_.push_back({previous_[j].node, previous_[j].kind, j});
    std::sort(keys_.begin(), keys_.end(),
              [](const Key& a, const Key& b) { return key_less(a.node, a.kind, b.node, b.kind); });
    matched_.assign(previous_.size(), false);
    kept_.clear();
    kept_old_.clear();
    for (std::size_t i = 0; i < current_.size(); ++i) {
        const Record& now = current_[i];
        auto at =
            std::lower_bound(keys_.begin(), keys_.end(), now, [](const Key& k, const Record& r) {
                return key_less(k.node, k.kind, r.node, r.kind);
            });
        // A node and kind may occur more than once; each new item takes an old one that is still
        // free.
        while (at != keys_.end() && at->node == now.node && at->kind == now.kind &&
               matched_[at->index])
            ++at;
        if (at == keys_.end() || at->node != now.node || at->kind != now.kind) {
            damage(now.bounds);
            continue;
        }
        const Record& before = previous_[at->index];
        matched_[at->index] = true;
        if (before.look == now.look && before.bounds == now.bounds) {
            kept_.push_back(i);
            kept_old_.push_back(at->index);
            continue;
        }
        // The old place must show what was behind the item, and the new place the item itself.
        damage(before.bounds);
        damage(now.bounds);
    }
    for (std::size_t j = 0; j < previous_.size(); ++j)
        if (!matched_[j])
            damage(previous_[j].bounds);
    damage_reordered();
    merge();
}

// The unchanged items are drawn in the same order when their old places rise along the new
// order. The longest rising run stays; every other unchanged item is damaged, so of any two
// that swapped, one is redrawn wherever they overlap.
void DrawDamage::damage_reordered() {
    const std::size_t n = kept_old_.size();
    tails_.clear();
    links_.assign(n, n);
    for (std::size_t k = 0; k < n; ++k) {
        // tails_[m] is the item ending a rising run of m + 1 items with the smallest old place,
        // and links_ names the item before it (n for none). For old places 0, 3, 1, 2 the 1
        // replaces the 3 as the end of a run of two, and the 2 then extends it to three.
        auto at =
            std::lower_bound(tails_.begin(), tails_.end(), kept_old_[k],
                             [this](std::size_t t, std::size_t old) { return kept_old_[t] < old; });
        if (at != tails_.begin())
            links_[k] = *(at - 1);
        if (at == tails_.end())
            tails_.push_back(k);
        else
            *at = k;
    }
    in_order_.assign(n, false);
    // Walks the longest run backwards. In that example it visits items 3, 2 and 0, so item 1, with
    // old place 3, is damaged.
    for (std::size_t k = tails_.empty() ? n : tails_.back(); k < n; k = links_[k])
        in_order_[k] = true;
    for (std::size_t k = 0; k < n; ++k)
        if (!in_order_[k])
            damage(current_[kept_[k]].bounds);
}

void DrawDamage::damage(const PixelRect& r) {
    const PixelRect seen = intersection(r, screen_rect());
    if (!seen.empty())
        rects_.push_back(seen);
}

// Overlapping rectangles become the one around them, until none overlap; too many, or most of
// the screen, become the whole screen.
void DrawDamage::merge() {
    // A rectangle that grew may now overlap one already passed, so passes repeat until one merges
    // nothing.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t a = 0; a < rects_.size(); ++a)
            for (std::size_t b = a + 1; b < rects_.size();) {
                if (!rects_[a].overlaps(rects_[b])) {
                    ++b;
                    continue;
                }
                rects_[a] = enclosing(rects_[a], rects_[b]);
                // The last rectangle fills the gap and `b` stays put, so that the moved one is
                // tested next.
                rects_[b] = rects_.back();
                rects_.pop_back();
                merged = true;
            }
    }
    if (rects_.size() > kMostRects) {
        PixelRect all = rects_.front();
        for (const PixelRect& r : rects_)
            all = enclosing(all, r);
        rects_.assign(1, all);
    }
    // The areas can simply be added because no two rectangles overlap any more; 64 bits keep the
    // products from overflowing.
    long long area = 0;
    for (const PixelRect& r : rects_)
        area += static_cast<long long>(r.w) * r.h;
    const PixelRect screen = screen_rect();
    // On a 1000 by 600 screen, more than 300,000 damaged pixels turn into a whole redraw; exactly
    // half does not.
    if (area * 2 > static_cast<long long>(screen.w) * screen.h)
        damage_whole();
    else
        whole_ = false;
}

void DrawDamage::damage_whole() {
    rects_.clear();
    damage(screen_rect());
    whole_ = true;
}

PixelRect DrawDamage::screen_rect() const {
    // Rounding up counts a partly covered last pixel: a width of 99.5 gives 100.
    return {0, 0, clamp_to_int(std::ceil(screen_.x)), clamp_to_int(std::ceil(screen_.y))};
}

} // namespace engine
