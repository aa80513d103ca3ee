#pragma once

// The configurable tile-swap board. The designer gives the neighbour lists (`path_arr`, one
// per cell, its length the piece count N), the answer and the number of empty spots E, which
// picks the mode: none, an exchange board; one (the last piece, the hole), a sliding board
// with one tap per move; several (the last E pieces), a token board. Pieces whose Property
// `id` is "no" may stand anywhere; pieces sharing another tag are interchangeable. Each piece
// may have a "glow" child, lit while it stands right and the view's clue was seen.

#include "puzzles/swap/SwapBoard.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace puzzles {

class Swap_All_in_One : public SwapBoard {
  public:
    static constexpr FrameRules kFrameRules{
        .clue = ClueRule::UnlessSelfPuzzle,
        .mid_game_ad = true,
    };
    // The neighbour table has room for cells 1 to 79.
    static constexpr int kMaxPieces = 79;

    // Designer fields.
    int how_many_empty = 0;            // E
    std::vector<std::string> path_arr; // entry c - 1: the neighbour cells of cell c
    bool path_available = true;        // false: every move is allowed
    int check_value_only = 0;          // not 0: only pieces 1 to this many are tested
    float _moveDuration = 0.3f;        // seconds, 0.2 to 2
    int _moveEffect = -1;              // an engine::Ease by number; -1: the default ease
    bool move_effect = true;           // the fading trail behind a moving piece
    bool move_with_rot = false;        // spin both pieces while they move

    // Code fields.
    std::vector<int> answer_arr;
    NeighbourTable main_arr = NeighbourTable(kMaxPieces + 1, std::vector<int>{0});

    Swap_All_in_One() : SwapBoard(kFrameRules) {}

    // A comma list of decimal integers ("2,3"), split at "," without trimming; "" is the empty
    // list; nothing when a piece is no integer.
    [[nodiscard]] static std::optional<std::vector<int>> parse_list(std::string_view text);
    // The answer text: a comma list, one trailing "," allowed.
    [[nodiscard]] static std::optional<std::vector<int>> parse_answer(std::string_view text);
    static void describe(engine::Describe<Swap_All_in_One>& d);

    void start() override;
    void update() override;
    void validate(PuzzleReport& report) const override;

    void single_empty_click_fun(engine::NodeRef target);
    void multi_empty_click_fun(engine::NodeRef target);
    void move_enab_fun() override;

  private:
    void piece_tapped(engine::NodeRef tapped) override;
    [[nodiscard]] int piece_count() const override;
    [[nodiscard]] const NeighbourTable& neighbour_table() const override { return main_arr; }
    [[nodiscard]] MoveStyle move_style() const override;
    [[nodiscard]] bool move_allowed(int from_cell, int to_cell) const override;
    void on_press(engine::NodeRef target) override;
    void prepare_piece(Property& piece, int k) override;
    void complete_move() override;
    [[nodiscard]] bool board_solved() override;
    void on_checked(bool solved) override;
    void reset_board() override;
    void reset_selection() override;

    [[nodiscard]] int tested_count() const;
    [[nodiscard]] bool piece_counts(int k, int tested);
    void show_glow(int k, bool shown);
    void leave_trail();
    void validate_texts(PuzzleReport& report) const;
};

} // namespace puzzles
