#pragma once

// The puzzles' part of the scene linter: every puzzle component in a built scene tree checks
// its designer data (PuzzleFrame::validate). No hook runs and nothing changes.

#include "engine/SceneProblem.hpp"

#include <vector>

namespace engine {
class Node;
}

namespace puzzles {

// The problems of every puzzle below and at `root`, in tree order, as errors; `file` names
// the scene file in each.
[[nodiscard]] std::vector<engine::SceneProblem> lint_puzzles(const engine::Node& root,
                                                             const std::string& file);

} // namespace puzzles
