#pragma once

// A tile-swap board of the numbers 1 to 9 on a 3 x 3 grid (cells in reading order); pieces on
// edge-neighbouring cells change places. Solved when every row and every column adds up to
// 15; the diagonals are not tested.

#include "puzzles/swap/SwapBoard.hpp"

#include <array>
#include <vector>

namespace puzzles {

class Count_Equal_Swap : public SwapBoard {
  public:
    static constexpr FrameRules kFrameRules{.clue = ClueRule::None};
    static constexpr int total_objects = 9;
    static constexpr int kLineSum = 15;
    // The number standing in each cell, rebuilt by every check.
    std::vector<int> cnt_arr = std::vector<int>(10, 0);

    Count_Equal_Swap() : SwapBoard(kFrameRules) {}
    static void describe(engine::Describe<Count_Equal_Swap>& d) { describe_board(d); }
    static const NeighbourTable& main_arr();

    void validate(PuzzleReport& report) const override { validate_pieces(report); }

  private:
    [[nodiscard]] int piece_count() const override { return total_objects; }
    [[nodiscard]] const NeighbourTable& neighbour_table() const override { return main_arr(); }
    void prepare_piece(Property& piece, int k) override;
    [[nodiscard]] bool board_solved() override;
};

} // namespace puzzles
