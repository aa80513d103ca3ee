#pragma once

// Where one frame's picture differs from the last, for renderers that keep their last frame
// and redraw only what changed (a small pulsing tile then costs about its own area, not the
// window's). Plain data in canvas pixels (CanvasScaler::world_to_screen), for any backend.
//
// An item is known from one draw list to the next by its node and kind. Between two lists,
// the pixels that may look different are covered by the bounds of the items that appeared,
// disappeared, or changed their look (DrawItem::look: picture, colour, size, transform,
// fill, text, clipping mask, ...), in the old frame and in the new, and of enough of the
// unchanged items whose drawing order changed that every pair drawn the other way round now
// has one of them damaged. A renderer that clears each rectangle and redraws in order every
// item whose bounds overlap it, clipped to it, draws the same pixels as a full redraw.

#include "DrawList.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// Whole canvas pixels: columns x .. x + w - 1, rows y .. y + h - 1 (y down, as on screen).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
    [[nodiscard]] bool empty() const { return w <= 0 || h <= 0; }
    [[nodiscard]] bool overlaps(const PixelRect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

class DrawDamage {
  public:
    // How big a text item is drawn, in its label's local units: only the renderer's font
    // knows. Without it a text is taken to fill its label's box.
    using TextSize = std::function<Vec2(const DrawItem&)>;

    // Compares `list` with the list given to the previous call and returns where they may
    // draw differently: rectangles inside the screen (the list's canvas screen size), none
    // overlapping another, none when the two frames look alike. The whole screen, as one
    // rectangle, on the first call, after forget(), when the screen size changed, when an
    // item's bounds are not finite, or when the damage would cover most of the screen anyway.
    // `list` must come from DrawList::build, and its items' look must not depend on anything
    // the list does not see (a renderer whose texture changes under the same picture name
    // calls forget()).
    const std::vector<PixelRect>& update(const DrawList& list, const TextSize& text_size = {});

    // The bounds of item i of the list last given to update(), grown by a pixel on each side
    // and not clipped to the screen: what the item may touch. A rectangle returned by
    // update() needs redrawing of exactly the items whose bounds overlap it.
    [[nodiscard]] const PixelRect& bounds(std::size_t i) const { return current_[i].bounds; }
    // Whether the last update() damaged the whole screen.
    [[nodiscard]] bool whole() const { return whole_; }
    // The kept frame is lost (a new target, a texture changed behind a name): the next
    // update() damages the whole screen.
    void forget() { known_ = false; }

  private:
    struct Record {
        const Node* node; // identity only: it may be gone by the next frame
        DrawKind kind;
        std::uint64_t look;
        PixelRect bounds;
    };
    struct Key {
        const Node* node;
        DrawKind kind;
        std::size_t index; // into previous_
    };

    void record(const DrawList& list, const TextSize& text_size);
    void compare();
    void damage_reordered();
    void damage(const PixelRect& r);
    void merge();
    void damage_whole();
    [[nodiscard]] PixelRect screen_rect() const;

    std::vector<Record> previous_, current_;
    std::vector<Key> keys_;                    // previous_, sorted for lookup
    std::vector<bool> matched_;                // per previous_ item
    std::vector<std::size_t> kept_, kept_old_; // unchanged items: new and old places
    std::vector<std::size_t> tails_, links_;   // the longest run still in order
    std::vector<bool> in_order_;
    std::vector<PixelRect> rects_;
    Vec2 screen_;
    bool known_ = false; // previous_ is a frame drawn on this screen
    bool whole_ = false;
    bool bad_bounds_ = false;
};

} // namespace engine
