/*
 * Flattens the node tree into a sorted list of drawable parts and a hash of their look. build()
 * drives it: the walk collects items and masks, the items are sorted, the focus outlines are
 * appended, and only then is everything hashed, since the signature depends on the sequence.
 * clipping_mask() reads the masks and canvas left by the last build(), so it needs one first.
 * Items point at their nodes instead of copying the parts.
 */
#include "DrawList.hpp"

#include "DrawOrder.hpp"
#include "FocusRing.hpp"
#include "Game.hpp"

#include <algorithm>
#include <climits>
#include <string>

namespace engine {

namespace {

constexpr std::uint64_t kHashStart = 14695981039346656037ull;

// FNV-1a: cheap, and enough to tell one frame's look from the next.
class Hasher {
  public:
    // Works on the caller's running hash by reference, so successive hashers on signature_
    // continue one chain.
    explicit Hasher(std::uint64_t& h) : h_(h) {}
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            h_ = (h_ ^ p[i]) * 1099511628211ull;
    }
    // Hashes the raw bytes of the object, so T must hold its whole value directly and without
    // padding, or equal values could hash differently.
    template <class T> void add(const T& value) { bytes(&value, sizeof value); }
    // Overload resolution prefers this to the template, which would hash the string object and its
    // pointer. The length goes first so that "ab", "c" and "a", "bc" feed different bytes.
    void add(const std::string& s) {
        add(s.size());
        bytes(s.data(), s.size());
    }

  private:
    std::uint64_t& h_;
};

} // namespace

std::uint64_t DrawList::build(Game& game) {
    canvas_ = &game.canvas();
    items_.clear();
    masks_.clear();
    signature_ = kHashStart;
    if (const Node* root = game.root()) {
        // The returned world transform comes back as `parent` for the node's children, so it is
        // computed once per node.
        auto visit = [this](const Node& n, int order, const Affine& parent) {
            const Affine world = parent * n.local_transform();
            add_parts(n, world, order);
            return world;
        };
        walk_in_draw_order(*root, 0, Affine{}, visit);
    }
    // std::sort may swap equal elements, but the distinct sequence in each rank settles ties, so
    // an unchanged scene keeps its order and signature.
    std::sort(items_.begin(), items_.end(),
              [](const DrawItem& a, const DrawItem& b) { return drawn_above(b.rank, a.rank); });
    // Outlines are appended after the sort, so their place in the list puts them on top, with the
    // ring last of all. The node must have a line, as it is not checked for null here.
    const auto add_outline = [this](const Node& node) {
        if (node.line()->enabled)
            items_.push_back({DrawKind::Line, &node, Affine{}, {INT_MAX, 0, items_.size()}});
    };
    for (const auto& outline : game.focus_ring().reveal())
        add_outline(*outline);
    for (const auto& outline : game.focus_ring().hint())
        add_outline(*outline);
    add_outline(game.focus_ring().ring());
    for (const DrawItem& item : items_)
        hash_item(item);
    Hasher h(signature_);
    for (const DrawMask& m : masks_)
        h.add(m);
    return signature_;
}

// Sprites and lines carry their own sorting order; every other part takes the node's.
void DrawList::add_parts(const Node& n, const Affine& world, int order) {
    // The sequence is the item's index before sorting. Among parts of one node with equal order
    // and depth, the checks below therefore decide: text, added last, lies over the node's image.
    const auto add = [&](DrawKind kind, int part_order) {
        items_.push_back({kind, &n, world, {part_order, world.tz, items_.size()}});
    };
    if (n.sprite() && n.sprite()->enabled)
        add(DrawKind::Sprite, n.sprite()->sorting_order);
    if (n.image() && n.image()->enabled)
        add(DrawKind::Image, order);
    if (n.raw_image() && n.raw_image()->enabled)
        add(DrawKind::Raw, order);
    if (n.line() && n.line()->enabled && n.line()->points.size() >= 2)
        add(DrawKind::Line, n.line()->sorting_order);
    if (n.particles() && n.particles()->playing && n.particles()->elapsed < n.particles()->lifetime)
        add(DrawKind::Particles, order);
    if (n.text() && n.text()->enabled && !n.text()->text.empty())
        add(DrawKind::Text, order);
    if (n.sprite_mask() && n.sprite_mask()->enabled)
        add_mask(n, world);
}

void DrawList::add_mask(const Node& n, const Affine& world) {
    const SpriteMask& m = *n.sprite_mask();
    // Starts inside out so that the first corner sets all four bounds. A rotated mask becomes the
    // upright box around its corners: at one pixel per unit, a 100 by 100 square turned by 45
    // degrees covers about 141 by 141.
    DrawMask mask{m.back_order, m.front_order, 1e9f, 1e9f, -1e9f, -1e9f};
    for (float sx : {-0.5f, 0.5f})
        for (float sy : {-0.5f, 0.5f}) {
            const Vec2 p = canvas_->world_to_screen(world.apply({sx * m.size.x, sy * m.size.y, 0}));
            mask.min_x = std::min(mask.min_x, p.x);
            mask.min_y = std::min(mask.min_y, p.y);
            mask.max_x = std::max(mask.max_x, p.x);
            mask.max_y = std::max(mask.max_y, p.y);
        }
    masks_.push_back(mask);
}

const DrawMask* DrawList::clipping_mask(const DrawItem& item) const {
    const Sprite* s = item.kind == DrawKind::Sprite ? item.node->sprite() : nullptr;
    if (!s || s->mask_interaction != MaskInteraction::VisibleInsideMask)
        return nullptr;
    const Vec2 centre = canvas_->world_to_screen(item.world.apply({}));
    const DrawMask* chosen = nullptr;
    for (const DrawMask& m : masks_) {
        // With back_order 2 and front_order 5, sprites at 3, 4 and 5 are in range.
        if (s->sorting_order <= m.back_order || s->sorting_order > m.front_order)
            continue;
        const bool contains = centre.x >= m.min_x && centre.x <= m.max_x && centre.y >= m.min_y &&
                              centre.y <= m.max_y;
        if (contains)
            return &m;
        // Remembered in case no mask in range holds the centre. "First" means tree order, in which
        // the walk filled masks_.
        if (!chosen)
            chosen = &m;
    }
    return chosen;
}

// A new field that affects how a part looks has to be added here, or a change to it alone would
// leave the signature the same.
void DrawList::hash_item(const DrawItem& item) {
    Hasher h(signature_);
    const Node& n = *item.node;
    h.add(item.kind);
    h.add(item.world);
    switch (item.kind) {
    case DrawKind::Sprite: {
        const auto& s = *n.sprite();
        h.add(s.picture);
        h.add(s.color);
        h.add(s.size);
        // Counts even when the drawing sequence stays the same, because it decides which masks
        // apply.
        h.add(s.sorting_order);
        h.add(s.mask_interaction);
        break;
    }
    case DrawKind::Text: {
        const auto& t = *n.text();
        h.add(t.text);
        h.add(t.font_size);
        h.add(t.color);
        h.add(t.size);
        break;
    }
    case DrawKind::Image: {
        const auto& i = *n.image();
        h.add(i.picture);
        h.add(i.color);
        h.add(i.size);
        h.add(i.fill_amount);
        h.add(i.fill_method);
        break;
    }
    case DrawKind::Raw: {
        const auto& r = *n.raw_image();
        h.add(r.picture);
        h.add(r.color);
        h.add(r.size);
        break;
    }
    case DrawKind::Line: {
        const auto& l = *n.line();
        for (const auto& p : l.points)
            h.add(p);
        h.add(l.start_width);
        h.add(l.end_width);
        h.add(l.texture);
        h.add(l.color);
        break;
    }
    case DrawKind::Particles: {
        const auto& p = *n.particles();
        h.add(p.picture);
        h.add(p.elapsed);
        h.add(p.start_size);
        h.add(p.burst_count);
        break;
    }
    }
}

} // namespace engine
