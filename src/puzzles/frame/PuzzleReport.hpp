#pragma once

// Problems with a puzzle's designer data, found by the puzzle's `validate` (PuzzleFrame.hpp).
// The same check runs twice: when the puzzle starts (each problem becomes an error line in the
// log and the puzzle can then be solved only by its skip) and in the scene linter, before the
// game runs (Component::lint_problems).

#include "engine/Fwd.hpp"
#include "engine/scene/SceneProblem.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}

namespace puzzles {

class PuzzleReport {
  public:
    // `class_name` prefixes every field ("NumberLock.answer").
    explicit PuzzleReport(std::string_view class_name) : class_name_(class_name) {}

    // A fault of `field` of the puzzle on `node` (or of one of its pieces, then `node` is
    // the piece and `field` names what is wrong with it).
    // An error: the puzzle cannot be solved as designed.
    void problem(engine::NodeRef node, std::string_view field, std::string message);
    // A warning: the puzzle works but looks wrong (a missing picture).
    void warning(engine::NodeRef node, std::string_view field, std::string message);
    // Reports `child` of `parent` missing; true when it is there.
    bool require_child(engine::NodeRef parent, std::string_view child, std::string_view field);

    [[nodiscard]] bool empty() const { return problems_.empty(); }
    [[nodiscard]] bool has_errors() const;
    [[nodiscard]] const std::vector<engine::SceneProblem>& problems() const { return problems_; }
    [[nodiscard]] std::vector<engine::SceneProblem> take() { return std::move(problems_); }

  private:
    void add(engine::NodeRef node, std::string_view field, std::string message,
             engine::SceneProblemSeverity severity);

    std::string class_name_;
    std::vector<engine::SceneProblem> problems_;
};

} // namespace puzzles
