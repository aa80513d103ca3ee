#include "app/SceneWatch.hpp"

#include "app/RunningGame.hpp"
#include "core/Global.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"

#include <unordered_map>
#include <unordered_set>

namespace app {

namespace {

// Every node below `node` with its path below the root, in tree order: parents first.
template <class Visit> void each_node(engine::Node& node, const std::string& path, Visit& visit) {
    visit(node, path);
    for (const auto& child : node.children())
        each_node(*child, path.empty() ? child->name() : path + "/" + child->name(), visit);
}

} // namespace

SceneWatch::SceneWatch(std::filesystem::path scene_file, const engine::Game& game)
    : scene_file_(std::move(scene_file)), designer_flags_(active_flags(game)) {
    seen_ = stamp();
}

void SceneWatch::after_frame(RunningGame& run) {
    if (to_restore_) {
        restore(run.game(), *to_restore_);
        to_restore_.reset();
    }
    if (changed())
        reload(run);
}

bool SceneWatch::changed() {
    if (++frames_since_look_ < kFramesPerLook)
        return false;
    frames_since_look_ = 0;
    const auto now = stamp();
    if (!now || now == seen_)
        return false;
    seen_ = now;
    return true;
}

std::optional<SceneWatch::Stamp> SceneWatch::stamp() const {
    std::error_code ec;
    Stamp s;
    s.written = std::filesystem::last_write_time(scene_file_, ec);
    if (ec)
        return std::nullopt;
    s.size = std::filesystem::file_size(scene_file_, ec);
    // An editor that saves in place empties the file first: the text is still to come.
    if (ec || s.size == 0)
        return std::nullopt;
    return s;
}

void SceneWatch::reload(RunningGame& run) {
    engine::Game& game = run.game();
    Play play{core::Global::registry(game).progress(), active_flags(game), designer_flags_};
    if (!run.load(scene_file_)) {
        game.log().error(scene_file_.string() +
                         ": the changed scene is refused; the running scene goes on");
        return;
    }
    designer_flags_ = active_flags(game);
    // Before the first frame, so that the components starting in it read the player's
    // progress whatever the save file holds.
    core::Global::registry(game).set_progress(play.progress);
    game.log().info(scene_file_.string() + ": the changed scene is loaded");
    to_restore_ = std::move(play);
}

void SceneWatch::restore(engine::Game& game, const Play& play) const {
    // The scene's start-up reads the save file again, which may lag behind the play.
    core::Global::registry(game).set_progress(play.progress);
    if (!game.root())
        return;
    std::unordered_map<std::string, engine::Node*> nodes;
    auto add = [&nodes](engine::Node& node, const std::string& path) {
        nodes.emplace(path, &node);
    };
    each_node(*game.root(), "", add);
    const std::unordered_map<std::string, bool> old_designer(play.designer_flags.begin(),
                                                             play.designer_flags.end());
    const std::unordered_map<std::string, bool> new_designer(designer_flags_.begin(),
                                                             designer_flags_.end());
    // In tree order, parents first, as the player saw them shown.
    for (const auto& [path, active] : play.flags) {
        const auto node = nodes.find(path);
        const auto before = old_designer.find(path);
        const auto now = new_designer.find(path);
        if (node == nodes.end() || before == old_designer.end() || now == new_designer.end())
            continue;
        if (before->second == now->second)
            node->second->set_active(active);
    }
}

SceneWatch::ActiveFlags SceneWatch::active_flags(const engine::Game& game) {
    ActiveFlags flags;
    // Of siblings sharing a name the first stands for the path, as Game::find finds it.
    std::unordered_set<std::string> taken;
    auto add = [&flags, &taken](const engine::Node& node, const std::string& path) {
        if (taken.insert(path).second)
            flags.emplace_back(path, node.active_self());
    };
    if (game.root())
        each_node(*game.root(), "", add);
    return flags;
}

} // namespace app
