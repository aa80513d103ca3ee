#pragma once

// The board shared by the tile-swap puzzles: pieces "b1" .. "bN" under the puzzle node, each
// with a Property whose `val` is the cell it stands on (cell k is where "bk" starts), and a
// neighbour table naming, per cell, the cells whose pieces a piece there may change places
// with. This class holds what every member does alike: the input, the selection pulse, the
// exchange tween, the neighbour display, the check cycle and the reset on leaving. A member
// states its table, its taps and its win test.

#include "engine/Describe.hpp"
#include "engine/Ease.hpp"
#include "engine/Math.hpp"
#include "engine/Tween.hpp"
#include "puzzles/frame/PuzzleFrame.hpp"

#include <functional>
#include <string>
#include <vector>

namespace puzzles {

class Property;

// Entry c lists the neighbour cells of cell c; entry 0 is never read.
using NeighbourTable = std::vector<std::vector<int>>;

// Durations and effects of a member's moves.
struct MoveStyle {
    float exchange_time = 0.2f;      // an exchange tween
    float exchange_check = 0.3f;     // from its start to check_fun
    float token_time = 0.4f;         // a token moving into an empty spot
    float token_check = 0.5f;        // from its start to check_fun
    float refused_token_wait = 0.5f; // input off after a refused token move
    engine::Ease ease = engine::kDefaultEase;
    bool spin = false;              // both pieces spin once while moving
    bool locks_mouse = false;       // an exchange also clears Global.mouse_enabled
    bool pulse_from_stored = false; // the pulse starts from the stored scale, not the present
};

class SwapBoard : public PuzzleFrame {
  public:
    // Code fields.
    engine::Handle<engine::Node> mclip1; // the selected piece
    engine::Handle<engine::Node> mclip2; // the partner of the exchange under way
    std::vector<int> temp_arr;           // the neighbour list of the selected piece's cell
    engine::Vec2 temp_pos1, temp_pos2;   // where the two pieces stood when the move began
    engine::Sequence scale_Sequence;     // the selection pulse
    engine::Sequence swap_Sequence;      // the pulse of a moving token

    void start() override;

    // A tap: "skip" skips, "view" shows the neighbours of the selected piece, a piece goes
    // to the member's piece step.
    void click_fun(engine::NodeRef target);
    // Completes the move under way and runs the win test.
    void check_fun();

  protected:
    explicit SwapBoard(const FrameRules& rules) : PuzzleFrame(rules) {}
    template <class T> static void describe_board(engine::Describe<T>& d) {
        d.field("Skip", &SwapBoard::Skip).operation("check_fun", &SwapBoard::check_fun);
        describe_frame(d);
    }

    // --- what a member states -----------------------------------------------------------
    [[nodiscard]] virtual int piece_count() const = 0;
    [[nodiscard]] virtual const NeighbourTable& neighbour_table() const = 0;
    // Pieces, "skip" and "view" take presses.
    [[nodiscard]] bool takes_press(engine::NodeRef target) const override;
    // A press: click_fun unless the member routes otherwise.
    void on_press(engine::NodeRef target) override { click_fun(target); }
    // A tap on a piece: select and exchange unless the member moves otherwise.
    virtual void piece_tapped(engine::NodeRef tapped) { exchange_tap(tapped); }
    // Seconds of the neighbour display's two turns.
    [[nodiscard]] virtual engine::Vec2 display_turns() const { return {0.2f, 0.5f}; }
    // The win test on the board as it stands.
    [[nodiscard]] virtual bool board_solved() = 0;
    [[nodiscard]] virtual MoveStyle move_style() const { return {}; }
    // Whether a piece in `from_cell` may move to `to_cell`: the neighbour table by default.
    [[nodiscard]] virtual bool move_allowed(int from_cell, int to_cell) const {
        return reaches(from_cell, to_cell);
    }
    // Per-piece roles set while building (pro, id).
    virtual void prepare_piece(Property& /*piece*/, int /*k*/) {}
    // After a move: the two pieces exchange their vals and go back to their sorting orders,
    // and both selections are cleared; a member that keeps a selection says so.
    virtual void complete_move();
    // The check's verdict; the default is the frame's success path and `move` back.
    virtual void on_checked(bool solved);
    // What the reset clears besides the pieces: both pulses and both selections by default.
    virtual void reset_selection();

    // --- shared steps -------------------------------------------------------------------
    [[nodiscard]] engine::NodeRef piece(int k) const;
    [[nodiscard]] static int cell_of(engine::NodeRef piece);
    // The neighbour list of a cell; empty outside the table.
    [[nodiscard]] const std::vector<int>& neighbours_of(int cell) const;
    [[nodiscard]] bool reaches(int from_cell, int to_cell) const;
    void play(const char* sound);
    // "wrong_clk_snd" and the view's shake.
    void refuse();
    // Sorting order of a piece: its stored one, or stored + 5 above another piece.
    static void lower(engine::NodeRef piece);
    static void raise(engine::NodeRef piece, engine::NodeRef above);
    // The endless 115 % pulse between `base` and 115 % of it.
    void start_pulse(engine::NodeRef piece, engine::Vec3 base);
    void stop_pulse();
    static void restore_scale(engine::NodeRef piece);
    // "clk_snd", select, pulse from `base`, raise; the neighbour display when testing.
    void select(engine::NodeRef piece, engine::Vec3 base);
    // Select, then exchange with a neighbouring piece (the exchange boards).
    void exchange_tap(engine::NodeRef tapped);
    // Select a token (`pro` 1), then move it into a neighbouring empty spot (`pro` 0).
    void token_tap(engine::NodeRef tapped);
    // Starts the move of mclip1 and mclip2 (tweens, spin), raises the partner.
    void run_move(float duration);
    // Turns the pieces on the neighbour cells of the selected piece and back.
    void show_neighbours();
    void exchange_vals();
    // Pieces 1 .. count standing on an answer cell of theirs: their own, or that of a piece
    // `alike` (interchangeable, when given). Their cells go to the log after `prefix`, then
    // "cnt..." and the count.
    int count_on_answer(const std::vector<int>& ans_arr, int count, const std::string& prefix,
                        const std::function<bool(int, int)>& alike = {});
    void reset_board() override;
    // Reports missing pieces.
    void validate_pieces(PuzzleReport& report) const;

  private:
    void build_board();
    void spin(engine::NodeRef piece, float duration);
};

} // namespace puzzles
