/*
 * Formats a problem as one line of text and decides whether a list of problems refuses the scene.
 */
#include "engine/scene/SceneProblem.hpp"

namespace engine {

std::string to_string(const SceneProblem& problem) {
    std::string out = problem.file;
    for (const std::string* part : {&problem.node_path, &problem.field})
        if (!part->empty())
            out += ": " + *part;
    out += problem.severity == SceneProblemSeverity::Warning ? ": warning: " : ": ";
    return out + problem.message;
}

// An empty list, or one holding only warnings, gives false.
bool has_errors(const std::vector<SceneProblem>& problems) {
    for (const auto& p : problems)
        if (p.severity == SceneProblemSeverity::Error)
            return true;
    return false;
}

} // namespace engine
