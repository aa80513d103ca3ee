#pragma once

// Tweens animate one property of a node toward a target over a duration, on scaled time.
//
// Model: time is separate from shape. A tween advances by dt; its progress 0..1 goes through
// a pure ease (Ease.hpp) and then to the property. The start value is read when the tween
// starts (after its delay), not when it is created.
//
// Handles are small values (index + generation): a handle to a killed or finished tween is
// simply invalid and every call on it does nothing.
//
// Lifetime: a tween ends when it completes (unless kept), is killed, or its target node or
// owner component is destroyed (then without its completion callback). Tweens go on while
// their node is inactive. A finished tween that is kept (`keep()`) stays valid and can be
// restarted or played backwards.
//
// Sequences: `append` places a tween after everything already in the sequence, `join` starts
// it together with the last appended one, `append_interval` adds a pause, `insert` places it
// at an absolute time. A tween put in a sequence stops running on its own and is driven by the
// sequence. Loops apply to the whole sequence.

#include "Ease.hpp"
#include "Math.hpp"

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace engine {

class Component;
class Node;
class Random;
class TweenManager;

enum class LoopType { Restart, Yoyo };

enum class TweenProperty {
    LocalPosition,
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    WorldPosition,
    LocalScale,
    LocalEuler,
    ShakePosition,
    SpriteAlpha,
    ImageAlpha,
    ImageFill,
    TextAlpha,
    Sequence,
};

struct TweenHandle {
    std::uint32_t index = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t generation = 0;
    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;
};

// A chainable view of one tween. Cheap to copy; holds no ownership.
class Tween {
public:
    Tween() = default;
    Tween(TweenManager* manager, TweenHandle handle) : manager_(manager), handle_(handle) {}

    Tween& ease(Ease e);
    Tween& delay(float seconds);
    // count: total plays, -1 = endless. Yoyo plays every second loop backwards.
    Tween& loops(int count, LoopType type = LoopType::Restart);
    // Keep the tween after it completes (it can then be restarted or played backwards).
    Tween& keep(bool keep_after_completion = true);
    // The target value is an offset added to the start value.
    Tween& relative(bool is_relative = true);
    Tween& on_complete(std::function<void()> callback);
    // Killed (without callback) when this component is destroyed: set it when the callback
    // reaches into a component.
    Tween& owner(Component& component);
    // Associates the tween with a node for kill(Node&) (sequences have no node otherwise).
    Tween& target(Node& node);

    [[nodiscard]] bool valid() const;
    [[nodiscard]] bool is_playing() const;
    [[nodiscard]] bool is_complete() const;
    [[nodiscard]] float elapsed() const;  // seconds into the current play, delay excluded
    [[nodiscard]] float duration() const; // one loop, delay excluded
    [[nodiscard]] TweenHandle handle() const { return handle_; }

    // Stops the tween; with `complete`, it first jumps to its end and runs its callback.
    void kill(bool complete = false);
    void pause();
    void play();
    void restart();        // from the start values read at the first start, delay included
    void play_backwards(); // toward the start values
    void play_forward();

protected:
    TweenManager* manager_ = nullptr;
    TweenHandle handle_;
};

class Sequence : public Tween {
public:
    using Tween::Tween;
    Sequence& append(Tween t);
    Sequence& join(Tween t);
    Sequence& insert(float at_seconds, Tween t);
    Sequence& append_interval(float seconds);
    Sequence& append_callback(std::function<void()> callback);
};

class TweenManager {
public:
    explicit TweenManager(Random& random);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    Tween move_local(Node& node, Vec3 to, float duration);
    Tween move_local_x(Node& node, float to, float duration);
    Tween move_local_y(Node& node, float to, float duration);
    Tween move_local_z(Node& node, float to, float duration);
    Tween move_world(Node& node, Vec3 to, float duration);
    Tween scale(Node& node, Vec3 to, float duration);
    Tween scale(Node& node, float to, float duration) { return scale(node, {to, to, to}, duration); }
    // Turns along the shortest way to the target angles; the node reads back `to` normalised.
    Tween rotate(Node& node, Vec3 to_degrees, float duration);
    // Shakes the local position around where it was and returns it there at the end.
    // Randomness in degrees (0..180) spreads the direction of each shake.
    Tween shake_position(Node& node, float duration, Vec3 strength, int vibrato = 10,
                         float randomness = 90, bool fade_out = true);
    // Alpha and fill tweens log nothing and do nothing when the node lacks the part.
    Tween fade_sprite(Node& node, float to_alpha, float duration);
    Tween fade_image(Node& node, float to_alpha, float duration);
    Tween fill_image(Node& node, float to_amount, float duration);
    Tween fade_text(Node& node, float to_alpha, float duration);
    Sequence sequence();

    // Kills every tween whose target is `node` (and sequences holding one). With `complete`
    // they jump to their end and run their callbacks first. Returns how many were killed.
    int kill(Node& node, bool complete = false);
    // Kills the tweens of the node and of its whole subtree without callbacks.
    void forget_subtree(Node& node);
    void forget_owner(Component& owner);
    [[nodiscard]] int count(const Node& node) const; // running or kept tweens on the node
    [[nodiscard]] int active_count() const;

    // Advances every running tween by `dt` seconds (scaled time). Tweens created during the
    // update start advancing at the next update.
    void update(float dt);

private:
    friend class Tween;
    friend class Sequence;
    struct Data;
    Data* get(TweenHandle h);
    const Data* get(TweenHandle h) const;
    Tween make(Node* node, TweenProperty property, Vec3 to, float duration);

    Random& random_;
    std::vector<Data> tweens_;
    std::vector<std::uint32_t> free_;
    bool updating_ = false;
};

} // namespace engine
