/*
 * Builds and reads the texts that name pieces and spell answers, fits nodes with the Property and
 * collider a puzzle needs, and turns cycle boards. The helpers keep no state of their own: what
 * they know of a board is in the Properties of its pieces. A cycle turn needs start_cycle_turn
 * first, as turn_cycle moves only pieces whose `pro` is 1.
 */
#include "puzzles/frame/Pieces.hpp"

#include "core/DesignerText.hpp"
#include "engine/Collider.hpp"
#include "engine/Game.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "puzzles/frame/PuzzleReport.hpp"

#include <charconv>

namespace puzzles {

std::string numbered(std::string_view prefix, int number) {
    return std::string(prefix) + std::to_string(number);
}

std::optional<int> number_after(std::string_view name, std::size_t prefix_length) {
    return core::DesignerText::number_after(name, prefix_length);
}

std::optional<std::vector<int>> parse_comma_terminated(std::string_view text) {
    std::vector<int> values;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t comma = text.find(',', at);
        // No comma found means the last number is not closed, as in "4,0"; a comma right at `at`
        // means an empty entry, as in "4,,9,".
        if (comma == std::string_view::npos || comma == at)
            return std::nullopt;
        const char* first = text.data() + at;
        const char* last = text.data() + comma;
        int value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        // The number must use up the whole entry, so "4x," and " 4," are refused, as is a value
        // too large for int.
        if (error != std::errc() || end != last)
            return std::nullopt;
        values.push_back(value);
        at = comma + 1;
    }
    return values;
}

std::string comma_terminated(const std::vector<int>& values) {
    std::string text;
    for (int v : values)
        text += std::to_string(v) + ",";
    return text;
}

Property& ensure_property(engine::NodeRef node) {
    if (Property* p = node.get_component<Property>())
        return *p;
    return *node.add_component<Property>();
}

void ensure_collider(engine::NodeRef node) {
    if (node.collider())
        return;
    engine::BoxCollider& collider = node.add_collider();
    if (const engine::Sprite* sprite = node.sprite())
        collider.size = sprite->size;
    else if (const engine::UiImage* image = node.image())
        collider.size = image->size;
}

void show_glow(engine::NodeRef node, bool shown) {
    if (engine::NodeRef glow = node ? node->child("glow") : nullptr)
        glow->set_active(shown);
}

Property* property_of(engine::NodeRef node) {
    return node ? node->get_component<Property>() : nullptr;
}

bool require_numbered_children(PuzzleReport& report, engine::NodeRef parent,
                               std::string_view prefix, int from, int to, std::string_view field) {
    std::string missing;
    int count = 0;
    for (int k = from; k <= to; ++k)
        if (!parent.child(numbered(prefix, k))) {
            // `count` also picks the separator, so with b2 and b5 missing the text becomes "b2",
            // "b5" and goes out as one problem.
            missing += (count++ ? ", \"" : "\"") + numbered(prefix, k) + "\"";
        }
    if (count == 0)
        return true;
    report.problem(parent, field, (count == 1 ? "has no child " : "has no children ") + missing);
    return false;
}

void start_cycle_turn(engine::NodeRef board, int pieces) {
    for (int k = 1; k <= pieces; ++k)
        if (Property* p = property_of(board.child(numbered("b", k))))
            p->pro = 1;
}

namespace {

engine::NodeRef unmoved_piece_on(engine::NodeRef board, int pieces, int cell) {
    for (int k = 1; k <= pieces; ++k) {
        engine::NodeRef b = board.child(numbered("b", k));
        const Property* p = property_of(b);
        // A piece that has just moved onto `cell` has this `val` too; `pro` 1 tells the piece
        // still waiting to leave from the one that arrived.
        if (p && p->val == cell && p->pro == 1)
            return b;
    }
    return nullptr;
}

} // namespace

int turn_cycle(engine::NodeRef board, int pieces, const std::vector<int>& cells, int at,
               float glide) {
    // With cells {1, 2, 3, 1}, `at` 0 and an unmoved piece on each cell, the pieces on 1, 2 and 3
    // go to 2, 3 and 1, and 3 is returned. An empty list moves nothing and returns `at` as given.
    for (; at + 1 < static_cast<int>(cells.size()); ++at) {
        engine::NodeRef b = unmoved_piece_on(board, pieces, cells[static_cast<std::size_t>(at)]);
        if (!b)
            break;
        const int to = cells[static_cast<std::size_t>(at + 1)];
        Property& p = *property_of(b);
        p.val = to;
        p.pro = 2;
        // The recorded start position stands for the cell, since the piece named after it may
        // itself have moved away; without that Property the glide keeps the present x and y.
        const Property* place = property_of(board.child(numbered("b", to)));
        const engine::Vec3 there = place ? place->position : b->local_position();
        board.game().tweens().move_local(*b, {there.x, there.y, 0}, glide);
    }
    return at;
}

} // namespace puzzles
