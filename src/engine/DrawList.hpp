#pragma once

// What a frame shows, in drawing order, for any renderer: every shown render part with its
// world transform and rank (DrawOrder.hpp), the sprite masks in canvas pixels, and a
// signature of how the whole looks, so a renderer can skip a frame that would look the same.
// The focus ring's outlines (FocusRing.hpp), when shown, come last, above everything.
// Built from the game's tree as it stands; it points into the tree and is valid until the
// tree next changes (the next frame of the game).

#include "DrawRank.hpp"
#include "Math.hpp"

#include <cstdint>
#include <vector>

namespace engine {

struct CanvasScaler;
class Game;
class Node;

enum class DrawKind { Sprite, Text, Image, Raw, Line, Particles };

struct DrawItem {
    DrawKind kind;
    const Node* node; // the part drawn is node->sprite(), node->text(), ... as `kind` says
    Affine world;
    DrawRank rank;
};

// A mask's bounds in canvas pixels; it clips the sprites that ask for it and whose sorting
// order lies in (back_order, front_order].
struct DrawMask {
    int back_order, front_order;
    float min_x, min_y, max_x, max_y;
};

class DrawList {
  public:
    // Gathers the shown parts of the game's scene (nothing without a scene), sorts them
    // bottom first and returns the signature of the picture they make.
    std::uint64_t build(Game& game);

    [[nodiscard]] const std::vector<DrawItem>& items() const { return items_; }
    [[nodiscard]] const std::vector<DrawMask>& masks() const { return masks_; }
    [[nodiscard]] std::uint64_t signature() const { return signature_; }
    // The mask that clips a sprite item: the first in range whose bounds hold the sprite's
    // centre, else the first in range; null when the sprite is not inside-masked or no mask
    // is in range.
    [[nodiscard]] const DrawMask* clipping_mask(const DrawItem& item) const;

  private:
    void add_parts(const Node& node, const Affine& world, int order);
    void add_mask(const Node& node, const Affine& world);
    void hash_item(const DrawItem& item);

    const CanvasScaler* canvas_ = nullptr;
    std::vector<DrawItem> items_;
    std::vector<DrawMask> masks_;
    std::uint64_t signature_ = 0;
};

} // namespace engine
