#pragma once

// The moves that solve a close-up's puzzle as a player would, for the families whose designer
// data states the solution or whose solution is a small search: the number locks (their code,
// by sequence, counter, dial or digit wheel), the switch locks (their patterns), the safe dials
// (their angles), the differences (their marks), the card pairs (their ids), the symbol tablet
// (its fixed order), the dot stroke (a path through every dot by their `available_paths`), the
// floor tiles (the one swap that makes the sums), the crate toy (the fewest pushes), the
// trivet (the fewest exchanges to its line sums), the sliding box (the fewest slides), the stone
// board (the fewest token moves), the configurable board set up as a sliding board (the
// fewest slides into its hole), the twelve-piece swap graph (exchanges along a spanning tree)
// and the turning plate (the fewest turns and exchanges, searched from both ends). The other
// families (the carousel's cycles, the shuffled photos) are not searched here; for them a
// generated replay takes the `solve` shortcut.

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace puzzles {
class PuzzleFrame;
}

namespace app {

class PuzzleMoves {
  public:
    // Replay lines playing the puzzle on its open close-up, each tap followed by the wait its
    // family needs; nothing when the family is not one of those above or its data states no
    // reachable solution. The lines' paths start below the puzzle's scene root.
    [[nodiscard]] static std::optional<std::vector<std::string>>
    of(const puzzles::PuzzleFrame& puzzle);
};

} // namespace app
