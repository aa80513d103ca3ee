#pragma once

// A replay being played, frame by frame, so any loop can play it: before each frame the
// running game calls `progress`, which ends the step whose frames are over and begins the
// next ones (an expect is checked at once, a wait counts frames, a gesture goes to the
// player); `frame_ran` counts each frame that ran.

#include "app/Replay.hpp"
#include "engine/Math.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Game;
class Node;
} // namespace engine

namespace headless {
class Player;
}

namespace app {

class ReplayRun {
  public:
    enum class State { Playing, Passed, Failed };

    explicit ReplayRun(std::vector<ReplayStep> steps) : steps_(std::move(steps)) {}

    // Begins every step that is due: after the last frame of the step before (a wait ends
    // early when the game has quit). A step begun after the game quit fails.
    void progress(engine::Game& game, headless::Player& player);
    void frame_ran() {
        if (wait_frames_ > 0 && !under_advertisement_)
            --wait_frames_;
    }
    // Fails the step being played, for a gesture that could not be given.
    void fail(const std::string& why);

    [[nodiscard]] State state() const { return state_; }
    // "line N: why" once failed.
    [[nodiscard]] const std::string& error() const { return error_; }

  private:
    bool begin(const ReplayStep& step, engine::Game& game, headless::Player& player,
               std::string& why);
    // One round of a focus step: done (true) once the ring is on the node, else a Tab is
    // queued and the step comes round again when it has been pressed.
    bool focus(const ReplayStep& step, engine::Game& game, headless::Player& player,
               std::string& why);
    bool point(const ReplayStep& step, engine::Game& game, headless::Player& player,
               std::string& why);
    // Where a pointer step aims at `path` now. Nothing, with `why`, when the node cannot be
    // reached; nothing without `why` when an arrow of the inventory bar was tapped first to
    // bring the named item into its window (the step then comes round again after the
    // scroll).
    std::optional<engine::Vec2> aim(const std::string& path, engine::Game& game,
                                    headless::Player& player, std::string& why);

    std::vector<ReplayStep> steps_;
    std::size_t next_ = 0;
    int line_ = 0; // of the step being played
    int wait_frames_ = 0;
    bool waiting_ = false;                          // a wait step is being played
    bool under_advertisement_ = false;              // at the last progress
    std::vector<const engine::Node*> focus_passed_; // nodes a focus step's Tabs passed over
    int focus_presses_ = 0;
    int scroll_taps_ = 0; // arrow taps of the step being played, to bring an item in

    State state_ = State::Playing;
    std::string error_;
};

} // namespace app
