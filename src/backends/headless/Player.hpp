#pragma once

// Plays a game as a player would: pointer gestures at world points or at nodes (a path below
// the scene root) and key presses, one input per frame. Gestures are queued; whoever runs the
// game's frames calls `give_input` before each one, so a test can play a gesture at once
// while a replay plays it frame by frame under any loop.
//
// Frames a gesture takes: press, release and move one each; tap two (press, release at the
// same point); drag steps + 2 (press, steps moves along the straight line, release); key two
// (down, up); a key with Shift four (Shift down, down, up, Shift up).

#include "engine/Input.hpp"
#include "engine/Math.hpp"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Game;
}

namespace headless {

class Player {
  public:
    explicit Player(engine::Game& game) : game_(game) {}

    // Where a tap at the node lands: the centre of its collider (its position when it has
    // none); nothing when the path finds no node.
    [[nodiscard]] std::optional<engine::Vec2> aim(std::string_view path) const;
    // Empty when the player can reach the node, else why not: it must exist and be shown.
    [[nodiscard]] std::string unreachable(std::string_view path) const;

    void press_at(engine::Vec2 world);
    void release_at(engine::Vec2 world);
    void move_at(engine::Vec2 world);
    void tap_at(engine::Vec2 world);
    void drag_between(engine::Vec2 from, engine::Vec2 to, int steps = 5);
    void key(engine::Key key);
    void key_with_shift(engine::Key key);
    // Press on `from` (aimed now), move onto each node of `via` in turn, release on `to`;
    // each of those is aimed on its own frame, and only when that node is shown then.
    void drag_through(engine::Vec2 from, const std::vector<std::string>& via,
                      const std::string& to);

    [[nodiscard]] bool idle() const { return queue_.empty(); }
    // Puts the next queued input into the game's input for the coming frame; nothing when
    // idle. False, with the reason in `why` and the rest of the gesture dropped, when the
    // node it aims at cannot be reached at that frame.
    bool give_input(std::string& why);

  private:
    enum class Kind { Press, Move, Release, KeyDown, KeyUp };
    struct Input {
        Kind kind;
        engine::Vec2 at{};
        std::string path{}; // aimed on its own frame when set
        engine::Key key = engine::Key::Count;
    };

    void push_pointer(Kind kind, engine::Vec2 world);

    engine::Game& game_;
    std::deque<Input> queue_;
};

} // namespace headless
