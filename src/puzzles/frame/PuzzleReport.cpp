/*
 * Collects a puzzle's data faults as scene problems. Errors and warnings both go through add,
 * which turns the node into its path and prefixes the field; the scene file's name is left for
 * lint_puzzles to fill in.
 */
#include "puzzles/frame/PuzzleReport.hpp"

#include "engine/NodeRef.hpp"

namespace puzzles {

void PuzzleReport::problem(engine::NodeRef node, std::string_view field, std::string message) {
    add(node, field, std::move(message), engine::SceneProblemSeverity::Error);
}

void PuzzleReport::warning(engine::NodeRef node, std::string_view field, std::string message) {
    add(node, field, std::move(message), engine::SceneProblemSeverity::Warning);
}

bool PuzzleReport::has_errors() const {
    return engine::has_errors(problems_);
}

void PuzzleReport::add(engine::NodeRef node, std::string_view field, std::string message,
                       engine::SceneProblemSeverity severity) {
    engine::SceneProblem p;
    p.node_path = node.path();
    p.field = class_name_ + "." + std::string(field);
    p.message = std::move(message);
    p.severity = severity;
    problems_.push_back(std::move(p));
}

bool PuzzleReport::require_child(engine::NodeRef parent, std::string_view child,
                                 std::string_view field) {
    if (parent.find(child))
        return true;
    // Filed against the parent, because a child that does not exist has no path to show.
    problem(parent, field, "has no child \"" + std::string(child) + "\"");
    return false;
}

} // namespace puzzles
