#pragma once

// A tile-swap board of twelve pieces on a fixed twelve-cell neighbour graph: select a piece,
// tap a piece on a neighbouring cell, and the two change places. Solved when every piece
// stands on its answer cell.
//
// Piece count: twelve. The table and the answer describe twelve cells; with fewer pieces the
// answer could never be met, so every cell carries a piece (the test walks the graph to a
// solution).

#include "puzzles/swap/SwapBoard.hpp"

#include <vector>

namespace puzzles {

class backup_Swap_Puzzle1 : public SwapBoard {
  public:
    static constexpr FrameRules kFrameRules{.clue = ClueRule::None};
    static constexpr int total_objects = 12;
    // Entry k - 1: the answer cell of piece k.
    const std::vector<int> ans_arr{12, 5, 1, 4, 7, 6, 3, 11, 2, 8, 10, 9};

    backup_Swap_Puzzle1() : SwapBoard(kFrameRules) {}
    static void describe(engine::Describe<backup_Swap_Puzzle1>& d) { describe_board(d); }
    // The fixed neighbour table, shared by every board of the class.
    static const NeighbourTable& main_arr();

    void validate(PuzzleReport& report) const override { validate_pieces(report); }

  private:
    [[nodiscard]] int piece_count() const override { return total_objects; }
    [[nodiscard]] const NeighbourTable& neighbour_table() const override { return main_arr(); }
    [[nodiscard]] bool board_solved() override;
};

} // namespace puzzles
