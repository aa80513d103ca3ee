/*
 * Builds a scene file's node tree on a scratch game, then derives facts from the tree and a solver
 * from the facts, and tears them down in reverse.
 */
#include "analysis/StudiedScene.hpp"

#include "engine/Node.hpp"
#include "engine/scene/SceneLoader.hpp"

namespace analysis {

StudiedScene::StudiedScene(const engine::ClassRegistry& classes)
    : scratch_(classes, platform::Services{}) {}

// The tree goes before the game it was built for.
StudiedScene::~StudiedScene() {
    // The solver keeps a reference to the facts and raw node pointers, so it goes first.
    solver_.reset();
    facts_.reset();
    root_.reset();
}

std::unique_ptr<StudiedScene> StudiedScene::load(const engine::ClassRegistry& classes,
                                                 const std::filesystem::path& file,
                                                 std::vector<engine::SceneProblem>& problems) {
    std::unique_ptr<StudiedScene> scene(new StudiedScene(classes));
    engine::SceneTree tree = engine::build_scene_tree(scene->scratch_, file);
    problems = std::move(tree.problems);
    // Problems are already handed over, so a caller given null can still read why; lesser problems
    // don't stop the load.
    if (!tree.root || engine::has_errors(problems))
        return nullptr;
    scene->root_ = std::move(tree.root);
    scene->facts_ = std::make_unique<SceneFacts>(*scene->root_);
    scene->solver_ = std::make_unique<SceneSolver>(*scene->facts_);
    return scene;
}

} // namespace analysis
