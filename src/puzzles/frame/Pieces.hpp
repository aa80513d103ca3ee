#pragma once

// Small shared helpers for puzzle pieces: their numbered names ("b3"), the comma lists of
// answers and patterns, and the parts a puzzle gives its pieces at start.

#include "puzzles/frame/Property.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}

namespace puzzles {

class PuzzleReport;

// "b" + 3 → "b3".
[[nodiscard]] std::string numbered(std::string_view prefix, int number);
// The number of a piece's name ("b12" → 12): core::DesignerText::number_after, with the
// one-letter prefix of piece names as the default.
[[nodiscard]] std::optional<int> number_after(std::string_view name, std::size_t prefix_length = 1);

// An answer text of decimal integers each followed by "," ("4,0,9," or "-45,135,"); nothing
// when the text does not have that form. The empty text is the empty list.
[[nodiscard]] std::optional<std::vector<int>> parse_comma_terminated(std::string_view text);
// The same list written back: {4, 0, 9} → "4,0,9,".
[[nodiscard]] std::string comma_terminated(const std::vector<int>& values);

// The node's Property, added when it has none.
Property& ensure_property(engine::NodeRef node);
// Gives the node a 2D box collider the size of its sprite (or image) when it has none.
void ensure_collider(engine::NodeRef node);
// Shows or hides the node's child "glow", when both are there.
void show_glow(engine::NodeRef node, bool shown);
// The node's Property or null.
[[nodiscard]] Property* property_of(engine::NodeRef node);

// Cycle turns, for the boards whose buttons carry the pieces "b1" .. "b<pieces>" under `board`
// one step along a cycle of cells (the first cell again at the end); piece k starts on cell k,
// keeps its cell in `val` and, during a turn, `pro` 1 until it has moved and 2 after.
// Marks every piece as not yet moved in this turn.
void start_cycle_turn(engine::NodeRef board, int pieces);
// From position `at` of `cells` on, moves the unmoved piece on each cell to the next one (`pro`
// 2), gliding over `glide` seconds to where piece "b<next cell>" started, all in one call so
// that the cycle turns as one movement. Returns the position reached: the last one, or the
// first whose cell holds no unmoved piece.
int turn_cycle(engine::NodeRef board, int pieces, const std::vector<int>& cells, int at,
               float glide);

// Reports each of prefix+from .. prefix+to missing under `parent` (as `field`); true when
// all are there.
bool require_numbered_children(PuzzleReport& report, engine::NodeRef parent,
                               std::string_view prefix, int from, int to, std::string_view field);

} // namespace puzzles
