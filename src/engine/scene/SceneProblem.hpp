#pragma once

#include <string>
#include <vector>

namespace engine {

enum class SceneProblemSeverity { Error, Warning };

// One thing wrong with a scene file. Errors refuse the scene; warnings let it load.
struct SceneProblem {
    std::string file;
    std::string node_path; // "Canvas/Bg1/door2"; empty for problems of the whole file
    std::string field;     // "position", "sprite.color", "Door_script.move_clip[2]"; may be empty
    std::string message;
    SceneProblemSeverity severity = SceneProblemSeverity::Error;

    friend bool operator==(const SceneProblem&, const SceneProblem&) = default;
};

// "file: node_path: field: message", empty parts left out; warnings say so before the message.
[[nodiscard]] std::string to_string(const SceneProblem& problem);

[[nodiscard]] bool has_errors(const std::vector<SceneProblem>& problems);

} // namespace engine
