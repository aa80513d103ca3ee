#pragma once

// A scene file loaded for study rather than play: its tree, built for a game that never runs
// (no hook, no service), with the facts read from it and a solver over them.

#include "analysis/SceneFacts.hpp"
#include "analysis/SceneSolver.hpp"
#include "engine/Game.hpp"
#include "engine/scene/SceneProblem.hpp"

#include <filesystem>
#include <memory>
#include <vector>

namespace analysis {

class StudiedScene {
  public:
    // Null when the file cannot be built or has errors; `problems` gets every problem found.
    [[nodiscard]] static std::unique_ptr<StudiedScene>
    load(const engine::ClassRegistry& classes, const std::filesystem::path& file,
         std::vector<engine::SceneProblem>& problems);

    StudiedScene(const StudiedScene&) = delete;
    StudiedScene& operator=(const StudiedScene&) = delete;
    ~StudiedScene();

    [[nodiscard]] const SceneFacts& facts() const { return *facts_; }
    [[nodiscard]] const SceneSolver& solver() const { return *solver_; }

  private:
    explicit StudiedScene(const engine::ClassRegistry& classes);

    engine::Game scratch_;
    std::unique_ptr<engine::Node> root_;
    std::unique_ptr<SceneFacts> facts_;
    std::unique_ptr<SceneSolver> solver_;
};

} // namespace analysis
