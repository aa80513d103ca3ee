/*
 * Collects scene problems tagged with file and place; each reporting call ends in add(), which
 * drops repeats and keeps the error flag in step.
 */
#include "SceneReport.hpp"

namespace engine {

// Object "Sprite", key "color" and index 2 give "Sprite.color[2]"; a negative index adds nothing.
std::string SceneWhere::field() const {
    std::string out(object);
    if (!object.empty() && !key.empty())
        out += '.';
    out += key;
    if (index >= 0)
        out += "[" + std::to_string(index) + "]";
    return out;
}

void SceneReport::error(const SceneWhere& where, std::string message) {
    add({file_, std::string(where.node_path), where.field(), std::move(message),
         SceneProblemSeverity::Error});
}

void SceneReport::warning(const SceneWhere& where, std::string message) {
    add({file_, std::string(where.node_path), where.field(), std::move(message),
         SceneProblemSeverity::Warning});
}

void SceneReport::file_error(std::string message) {
    add({file_, {}, {}, std::move(message), SceneProblemSeverity::Error});
}

void SceneReport::add(SceneProblem problem) {
    // Problems that print alike count as one; the first is kept.
    if (!seen_.insert(to_string(problem)).second)
        return;
    has_errors_ = has_errors_ || problem.severity == SceneProblemSeverity::Error;
    problems_.push_back(std::move(problem));
}

} // namespace engine
