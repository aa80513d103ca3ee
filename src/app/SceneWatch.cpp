/*
 * Polls a scene file and the pictures around it by write time and size, and reloads the scene when
 * its stamp changes. A reload spans two calls of after_frame: the first captures the play and
 * loads the new scene, the second, one frame later, puts the play back. Active flags are matched
 * by node path and compared three ways: the old file's, the new file's and the player's. The flags
 * read straight after a load therefore serve as the baseline for the next reload.
 */
#include "app/SceneWatch.hpp"

#include "app/RunningGame.hpp"
#include "app/SceneRefusal.hpp"
#include "core/Global.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/PictureStore.hpp"

#include <unordered_map>
#include <unordered_set>

namespace app {

namespace {

// Every node below `node` with its path below the root, in tree order: parents first.
template <class Visit> void each_node(engine::Node& node, const std::string& path, Visit& visit) {
    // The root's path is empty and its children carry no leading slash, so a grandchild reads
    // "room/door".
    visit(node, path);
    for (const auto& child : node.children())
        each_node(*child, path.empty() ? child->name() : path + "/" + child->name(), visit);
}

bool is_picture(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // Lowers ASCII letters only, enough for ".PNG" to match ".png".
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension == ".svg" || extension == ".png" || extension == ".jpg" ||
           extension == ".jpeg" || extension == ".bmp";
}

} // namespace

SceneWatch::SceneWatch(std::filesystem::path scene_file, const engine::Game& game)
    : scene_file_(std::move(scene_file)), designer_flags_(active_flags(game)) {
    seen_ = stamp(scene_file_);
    pictures_seen_ = picture_stamps();
}

void SceneWatch::after_frame(RunningGame& run) {
    // Comes before the look, so a play stored by reload further down waits for the next call, when
    // the new scene has run one frame.
    if (to_restore_) {
        restore(run.game(), *to_restore_);
        to_restore_.reset();
    }
    if (!look_due())
        return;
    note_changed_pictures(run.game());
    // No stamp means the file is missing or empty; seen_ then keeps the last complete stamp, and
    // the finished file is compared with that.
    const auto now = stamp(scene_file_);
    if (!now || now == seen_)
        return;
    // Recorded before the load, so a refused file is not tried again at each look but only once
    // its stamp changes.
    seen_ = now;
    reload(run);
}

bool SceneWatch::look_due() {
    if (++frames_since_look_ < kFramesPerLook)
        return false;
    frames_since_look_ = 0;
    return true;
}

std::optional<SceneWatch::Stamp> SceneWatch::stamp(const std::filesystem::path& file) {
    std::error_code ec;
    Stamp s;
    s.written = std::filesystem::last_write_time(file, ec);
    if (ec)
        return std::nullopt;
    s.size = std::filesystem::file_size(file, ec);
    // An editor that saves in place empties the file first: the text is still to come.
    if (ec || s.size == 0)
        return std::nullopt;
    return s;
}

std::map<std::string, SceneWatch::Stamp> SceneWatch::picture_stamps() const {
    std::map<std::string, Stamp> stamps;
    const std::filesystem::path folder = scene_file_.parent_path();
    std::error_code ec;
    auto it = std::filesystem::recursive_directory_iterator(
        folder, std::filesystem::directory_options::skip_permission_denied, ec);
    // An error while moving on ends the walk with the pictures found so far.
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || !is_picture(it->path()))
            continue;
        if (const auto s = stamp(it->path()))
            stamps.emplace(it->path().lexically_relative(folder).generic_string(), *s);
    }
    return stamps;
}

// Compares the two stamp maps both ways: the first loop finds new and changed pictures, the second
// those that are gone.
void SceneWatch::note_changed_pictures(engine::Game& game) {
    std::map<std::string, Stamp> now = picture_stamps();
    const auto note = [&game](const std::string& name) {
        game.pictures().file_changed(name);
        game.log().info(name + ": the changed picture is drawn anew");
    };
    for (const auto& [name, s] : now)
        if (const auto before = pictures_seen_.find(name);
            before == pictures_seen_.end() || !(before->second == s))
            note(name);
    const std::filesystem::path folder = scene_file_.parent_path();
    for (const auto& [name, s] : pictures_seen_) {
        if (now.find(name) != now.end())
            continue;
        std::error_code ec;
        // An emptied picture has no stamp but still exists. Its old stamp is carried over, so it
        // is named once, when its new contents arrive with a different stamp, and not as removed
        // meanwhile.
        if (std::filesystem::exists(folder / name, ec))
            now.emplace(name, s); // emptied: an editor is still writing it
        else
            note(name);
    }
    pictures_seen_ = std::move(now);
}

void SceneWatch::reload(RunningGame& run) {
    engine::Game& game = run.game();
    // Taken before the load, which replaces the nodes these flags are read from. The old designer
    // flags are copied too, since designer_flags_ is overwritten below. A refusal drops this copy
    // and leaves the baseline untouched.
    Play play{core::Global::registry(game).progress(), active_flags(game), designer_flags_};
    std::vector<std::string> errors;
    if (!run.load(scene_file_, &errors)) {
        const std::string refused =
            scene_file_.string() + ": the changed scene is refused; the running scene goes on";
        game.log().error(refused);
        show_scene_refusal(game, refused, errors);
        return;
    }
    // No frame has run yet, so these are the flags as the file sets them, not as components or the
    // player left them.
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
        // emplace keeps the first node of a repeated path, the same one active_flags recorded.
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
        // Skips a node that lacks a counterpart in either file. A refusal notice is such a node:
        // it was in the old scene's play but in neither file's flags.
        if (node == nodes.end() || before == old_designer.end() || now == new_designer.end())
            continue;
        // If both files say inactive and the player had opened the node, it is made active again.
        // If the file went from inactive to active, the flag is left as the new scene has it.
        if (before->second == now->second)
            node->second->set_active(active);
    }
}

SceneWatch::ActiveFlags SceneWatch::active_flags(const engine::Game& game) {
    ActiveFlags flags;
    // Of siblings sharing a name the first stands for the path, as Game::find finds it.
    std::unordered_set<std::string> taken;
    // Only the first node of a path is recorded, so later siblings of the same name are never
    // carried over.
    auto add = [&flags, &taken](const engine::Node& node, const std::string& path) {
        if (taken.insert(path).second)
            flags.emplace_back(path, node.active_self());
    };
    if (game.root())
        each_node(*game.root(), "", add);
    return flags;
}

} // namespace app
