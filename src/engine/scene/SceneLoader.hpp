#pragma once

// Scene files: the JSON a level designer edits by hand (see docs/scene-files.md). Loading
// builds the whole tree, fills its references and only then hands it to the game, so a file
// with any error is refused and the game keeps the scene it had.

#include "engine/scene/SceneProblem.hpp"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ClassRegistry;
class Game;
class Node;

struct SceneLoadResult {
    bool loaded = false;
    // The problems found: errors (the scene was refused) and warnings. Nothing is logged;
    // the caller shows them.
    std::vector<SceneProblem> problems;
};

// On success the new scene replaces the game's: Game::set_root destroys the old tree, then
// runs on_created and on_activated over the new one, whose references are all filled.
SceneLoadResult load_scene(Game& game, const std::filesystem::path& file);
// As load_scene, from the text of a file; `file_name` names it in problems.
SceneLoadResult load_scene_text(Game& game, std::string_view text, const std::string& file_name);

// A scene file's tree for tools that study it: built and its references filled for `scratch`,
// a game that never runs, with no hook run and no service reached. Null root when the file
// could not be built; `problems` as lint_scene finds them before asking the components.
struct SceneTree {
    std::unique_ptr<Node> root;
    std::vector<SceneProblem> problems;
};
SceneTree build_scene_tree(Game& scratch, const std::filesystem::path& file);

// Writes the problems into the game's log, errors as errors and warnings as warnings, and
// returns whether the scene loaded.
bool log_problems(Game& game, const SceneLoadResult& result);

// Every problem of a scene file at once, errors and warnings; no component hook runs.
std::vector<SceneProblem> lint_scene(const ClassRegistry& classes,
                                     const std::filesystem::path& file);
std::vector<SceneProblem> lint_scene_text(const ClassRegistry& classes, std::string_view text,
                                          const std::string& file_name);

// The `lint FILE` command: prints each problem on a line of its own, or "FILE: no problems",
// and returns the exit status: 0 without problems, 1 with any (warnings count).
int lint_command(const ClassRegistry& classes, const std::filesystem::path& file,
                 std::ostream& out);

} // namespace engine
