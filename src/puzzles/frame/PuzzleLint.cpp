/*
 * Walks a built node tree depth first and gathers what its puzzle components report about their
 * own data. The whole recursion appends to one list, and the scene file's name is stamped on here.
 */
#include "puzzles/frame/PuzzleLint.hpp"

#include "engine/Node.hpp"
#include "puzzles/frame/PuzzleFrame.hpp"

namespace puzzles {

namespace {

void lint_subtree(const engine::Node& node, const std::string& file,
                  std::vector<engine::SceneProblem>& out) {
    for (const auto& component : node.components()) {
        const auto* puzzle = dynamic_cast<const PuzzleFrame*>(component.get());
        if (!puzzle)
            continue;
        for (engine::SceneProblem& p : puzzle->lint_problems()) {
            p.file = file;
            out.push_back(std::move(p));
        }
    }
    // Children come after the node's own puzzles, which gives the tree order callers are promised.
    for (const auto& child : node.children())
        lint_subtree(*child, file, out);
}

} // namespace

std::vector<engine::SceneProblem> lint_puzzles(const engine::Node& root, const std::string& file) {
    std::vector<engine::SceneProblem> problems;
    lint_subtree(root, file, problems);
    return problems;
}

} // namespace puzzles
