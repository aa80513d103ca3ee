#pragma once

// Reading the JSON text of a scene file. Kept apart so that only the scene loader's own
// sources see the JSON library.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class SceneReport;

// Parses a scene file's text; // and /* */ comments are allowed. A malformed text is reported
// with the line and column of the fault and false is returned.
bool parse_scene_json(std::string_view text, nlohmann::json& out, SceneReport& report);

// The keys that `object` was given more than once. A JSON object keeps only one value per
// key, which would silently drop what a designer wrote, so the parser leaves a note of them
// under a key no designer can type; readers skip that key and report these.
[[nodiscard]] std::vector<std::string> duplicate_keys(const nlohmann::json& object);
[[nodiscard]] bool is_duplicate_note(std::string_view key);

// "a string", "2.5", "true", "an array of 3", for messages about a value of the wrong type.
[[nodiscard]] std::string describe_json(const nlohmann::json& value);

} // namespace engine
