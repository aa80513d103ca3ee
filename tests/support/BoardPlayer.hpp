#pragma once

// Plays a puzzle board of numbered pieces in one close-up of a puzzle fixture: taps pieces by
// name, reads their Property, and finds which piece stands on a cell.

#include "puzzles/PuzzleGame.hpp"
#include "puzzles/frame/Property.hpp"

#include <string>

namespace test_support {

class BoardPlayer {
  public:
    BoardPlayer(puzzles::test::PuzzleGame& game, int view)
        : game_(game), view_(view), path_("zoom_container/zoom" + std::to_string(view) + "/") {}

    [[nodiscard]] int view() const { return view_; }
    [[nodiscard]] std::string path(const std::string& name) const { return path_ + name; }
    [[nodiscard]] puzzles::Property& property(const std::string& name) {
        return game_.component<puzzles::Property>(path(name));
    }
    [[nodiscard]] engine::NodeRef node(const std::string& name) { return game_.node(path(name)); }
    // The cell piece "b<k>" stands on.
    [[nodiscard]] int cell(int k) { return property("b" + std::to_string(k)).val; }
    // The piece "b<k>" standing on `cell`, among b1 .. b<pieces>; 0 when none.
    [[nodiscard]] int piece_on(int cell_number, int pieces) {
        for (int k = 1; k <= pieces; ++k)
            if (cell(k) == cell_number)
                return k;
        return 0;
    }
    bool tap(const std::string& name) { return game_.harness().tap(path(name)); }
    bool tap_piece(int k) { return tap("b" + std::to_string(k)); }
    void run(float seconds) { game_.harness().run(seconds); }
    // Taps piece a, then piece b, then waits for the move and its check.
    void pair(int a, int b, float wait) {
        tap_piece(a);
        tap_piece(b);
        run(wait);
    }

  private:
    puzzles::test::PuzzleGame& game_;
    int view_;
    std::string path_;
};

} // namespace test_support
