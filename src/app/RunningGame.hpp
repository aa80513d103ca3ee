#pragma once

// The one owner of a running game: the engine's Game with the services its backend made for
// it (they stay the game's until it ends), its scene, the player who drives it (the replay or
// a test) and the fixed-step clock. A backend's loop only lets display time pass (`advance`)
// and draws; every backend runs the game at the same speed whatever its display rate.

#include "app/FixedStepClock.hpp"
#include "app/ReplayRun.hpp"
#include "app/SceneWatch.hpp"
#include "backends/headless/Player.hpp"
#include "engine/ClassRegistry.hpp"
#include "engine/Game.hpp"
#include "engine/RunnableGame.hpp"
#include "platform/Services.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace app {

class RunningGame : public engine::RunnableGame {
  public:
    struct Options {
        std::uint32_t seed = 1;
        // The backend's log when its services write to one (it outlives the game); null: the
        // game keeps a log of its own.
        engine::Log* log = nullptr;
    };

    RunningGame(const engine::ClassRegistry& classes, platform::Services services, Options options);

    // Loads a scene file into the game; false (and every problem in the log, as errors) when
    // the scene is refused, with the errors also in `errors` when given. A loaded file also
    // gives the game its stuck player's hint (analysis::LiveHint).
    bool load(const std::filesystem::path& scene_file, std::vector<std::string>* errors = nullptr);
    bool load_text(std::string_view scene_json, std::string_view name = "scene");
    // Live editing (SceneWatch.hpp): from the next frame on, `scene_file` is reloaded when it
    // changes. Called once the scene loaded from that file is in place, before its first frame.
    void watch_scene(const std::filesystem::path& scene_file);

    // Plays the steps from the next frame on, replacing any replay before.
    void play_replay(std::vector<ReplayStep> steps);
    // The replay last begun, or null.
    [[nodiscard]] const ReplayRun* replay() const { return replay_ ? &*replay_ : nullptr; }
    // Stops running once `frames` steps have run in all (no limit when negative). A replay
    // plays to its end whatever the limit.
    void set_frame_limit(long long frames) { frame_limit_ = frames; }

    // One fixed step now, with the player's input for it.
    void frame();
    [[nodiscard]] long long frames_run() const { return frames_run_; }

    [[nodiscard]] bool running() override;
    int advance(double seconds) override;
    [[nodiscard]] double seconds_to_next_step() const override {
        return clock_.seconds_to_next_step();
    }
    [[nodiscard]] engine::Game& game() override { return *game_; }
    [[nodiscard]] engine::Log& log() { return game_->log(); }
    [[nodiscard]] headless::Player& player() { return player_; }

  private:
    const engine::ClassRegistry& classes_;
    std::unique_ptr<engine::Game> game_;
    headless::Player player_;
    FixedStepClock clock_;
    std::optional<ReplayRun> replay_;
    std::optional<SceneWatch> watch_;
    long long frame_limit_ = -1;
    long long frames_run_ = 0;
};

} // namespace app
