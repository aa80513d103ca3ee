#pragma once

// Live editing: the scene file a designer is editing is looked at once a second of play, and
// a changed file takes the running scene's place without a restart. What the player has done
// stays: the progress in the registry and what is on the screen, the room or close-up shown,
// carried over as each node's own active flag. A node whose flag the designer changed in the
// file takes the file's; every other node found at the same path takes the one it had in
// play. A changed file that is refused is logged with its problems, as errors, and shown with
// them over the running scene (SceneRefusal.hpp), which goes on as it was.
//
// The pictures are watched with it: at the same look, a picture file below the scene's folder
// (SVG, PNG, JPEG or BMP) that was written, replaced, resized, added or removed is named to
// the game's PictureStore as changed, and the window draws it anew; nothing is reloaded.

#include "core/save/SaveData.hpp"
#include "engine/Game.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

class RunningGame;

class SceneWatch {
  public:
    // Frames between two looks at the file: a second on the fixed 1/60 s clock.
    static constexpr int kFramesPerLook = 60;

    // `game` holds the scene just loaded from `scene_file`, before its first frame: its
    // active flags are the designer's, and the file as it is now counts as seen.
    SceneWatch(std::filesystem::path scene_file, const engine::Game& game);

    // Called after every frame. Once a second, the pictures changed since the last look are
    // named to the game's PictureStore, and a scene file that was written, replaced or resized
    // since it was last seen is loaded into `run`, once per change, loaded or refused. A
    // missing or empty file is no change: an editor is still writing it. After the first
    // frame of a reloaded scene, whose components have started by then, the play kept from
    // the old one is put back.
    void after_frame(RunningGame& run);

  private:
    // Path below the root and the node's own flag, in tree order; one entry per path.
    using ActiveFlags = std::vector<std::pair<std::string, bool>>;
    struct Stamp {
        std::filesystem::file_time_type written{};
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Play {
        core::SaveData progress;
        ActiveFlags flags;
        ActiveFlags designer_flags; // of the file this play was loaded from
    };

    // Once a second of play.
    [[nodiscard]] bool look_due();
    [[nodiscard]] static std::optional<Stamp> stamp(const std::filesystem::path& file);
    void reload(RunningGame& run);
    // The picture files below the scene's folder, by the name render parts use.
    [[nodiscard]] std::map<std::string, Stamp> picture_stamps() const;
    void note_changed_pictures(engine::Game& game);
    void restore(engine::Game& game, const Play& play) const;
    [[nodiscard]] static ActiveFlags active_flags(const engine::Game& game);

    std::filesystem::path scene_file_;
    std::optional<Stamp> seen_;
    std::map<std::string, Stamp> pictures_seen_;
    int frames_since_look_ = 0;
    ActiveFlags designer_flags_;
    std::optional<Play> to_restore_; // set by a reload, put back after the next frame
};

} // namespace app
