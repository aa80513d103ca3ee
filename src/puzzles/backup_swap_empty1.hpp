#pragma once

// A token board: two tokens ("b1", "b2") and two empty spots ("b3", "b4") on four cells that
// all neighbour one another. Select a token, tap an empty spot, and the token moves there and
// stays selected. Solved when every piece stands on its answer cell.
//
// Answer: each token moves once, into the spot that starts two cells on (token 1 to cell 3,
// token 2 to cell 4, the spots to cells 1 and 2): with the pieces laid out two by two, both
// tokens cross to the other row. The tokens look alike and so do the spots, so either token
// may take either goal cell. The test searches the board for it.

#include "puzzles/swap/SwapBoard.hpp"

#include <vector>

namespace puzzles {

class backup_swap_empty1 : public SwapBoard {
  public:
    static constexpr FrameRules kFrameRules{.clue = ClueRule::None};
    static constexpr int total_objects = 4;
    static constexpr int kTokens = 2;
    const std::vector<int> ans_arr{3, 4, 1, 2};

    backup_swap_empty1() : SwapBoard(kFrameRules) {}
    static void describe(engine::Describe<backup_swap_empty1>& d) { describe_board(d); }
    static const NeighbourTable& main_arr();

    void validate(PuzzleReport& report) const override { validate_pieces(report); }

  private:
    [[nodiscard]] int piece_count() const override { return total_objects; }
    [[nodiscard]] const NeighbourTable& neighbour_table() const override { return main_arr(); }
    void piece_tapped(engine::NodeRef tapped) override { token_tap(tapped); }
    void prepare_piece(Property& piece, int k) override;
    void complete_move() override;
    [[nodiscard]] bool board_solved() override;
};

} // namespace puzzles
