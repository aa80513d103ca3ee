#pragma once

// Tweens animate one property of a node toward a target over a duration, on scaled time.
//
// Model: time is separate from shape. A tween advances by dt; its progress 0..1 goes through
// a pure ease (Ease.hpp, kDefaultEase unless set) and then to the property. The start value
// is read when the tween starts (after its delay), not when it is created. A tween reaches its
// target exactly: advanced by its duration it is done in that same update, and time left over
// past the end of a loop carries into the next loop.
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
// it together with the last one put in, `append_interval` adds a pause, `insert` places it
// at an absolute time. A tween put in a sequence stops running on its own and is driven by the
// sequence. Loops apply to the whole sequence.
//
// Callbacks (completion callbacks, sequence callbacks) run inside update() and may create,
// kill or restart any tween, their own included.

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
struct TweenState; // one pooled tween; defined in Tween.cpp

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
    Callback, // a point of a sequence that only runs its callback
};

struct TweenHandle {
    std::uint32_t index = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t generation = 0;
    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;
};

// A chainable view of one tween. Cheap to copy; holds no ownership. Every call on an invalid
// handle (or a default-constructed view) does nothing and queries answer false / 0.
class Tween {
  public:
    Tween() = default;
    Tween(TweenManager* manager, TweenHandle handle) : manager_(manager), handle_(handle) {}

    // Ignored on a sequence, which runs its children on plain time.
    Tween& ease(Ease e);
    // Seconds to wait before the start, and again after each restart(). Negative counts as 0.
    // In a sequence it offsets the tween inside its place.
    Tween& delay(float seconds);
    // count: total plays, -1 (any negative) = endless, 0 counts as 1. Yoyo plays every second
    // loop backwards; Restart jumps back to the start values at each new loop. Inside a
    // sequence an endless tween plays once. A tween of duration 0 plays once. One update
    // longer than three loops of an endless tween skips whole pairs of loops, so its
    // sequence callbacks in those loops do not run.
    Tween& loops(int count, LoopType type = LoopType::Restart);
    // Keep the tween after it completes (it can then be restarted or played backwards).
    Tween& keep(bool keep_after_completion = true);
    // The target value is an offset added to the start value. A relative rotation turns by
    // exactly the offset (full turns included) instead of the shortest way. Set it before the
    // tween starts.
    Tween& relative(bool is_relative = true);
    // Runs each time the tween completes (a kept tween can complete again). A tween in a
    // sequence completes when the sequence, playing forward, passes its end.
    Tween& on_complete(std::function<void()> callback);
    // Killed (without callback) when this component is destroyed: set it when the callback
    // reaches into a component.
    Tween& owner(Component& component);
    // Associates a sequence with a node for kill(Node&) and count(Node&); a property tween
    // already belongs to the node it animates and ignores this.
    Tween& target(Node& node);

    [[nodiscard]] bool valid() const;
    // Advancing on its own (or, in a sequence, the sequence is): not paused, not complete,
    // not waiting at its start after playing backwards. True while waiting out a delay.
    [[nodiscard]] bool is_playing() const;
    [[nodiscard]] bool is_complete() const;
    [[nodiscard]] float elapsed() const;  // seconds into the current loop, delay excluded
    [[nodiscard]] float duration() const; // one loop, delay excluded
    [[nodiscard]] TweenHandle handle() const { return handle_; }

    // Stops the tween; with `complete`, it first jumps to the end of its last loop (the end of
    // the current loop when endless) and runs its callback (unless it already completed).
    // Killing a tween held by a sequence takes it out of the sequence.
    void kill(bool complete = false);
    // The controls below act on tweens running on their own; on a tween held by a sequence
    // they do nothing (control the sequence instead).
    void pause();
    void play(); // resumes after pause() in the direction it was going
    // Back to the start values read at the first start (applied at once), then plays forward
    // from the beginning, delay included; also revives a completed kept tween. Restarted
    // during an update, it starts advancing at the next update.
    void restart();
    // Plays toward the start values, through the loops already played; on reaching the start
    // it waits there (valid, not complete, not playing). A completed kept tween plays back
    // from its end. Does nothing before the tween has started.
    void play_backwards();
    // Plays toward the end again after play_backwards(); does nothing on a completed tween.
    void play_forward();

  protected:
    friend class TweenManager;
    [[nodiscard]] TweenState* state() const;

    TweenManager* manager_ = nullptr;
    TweenHandle handle_;
};

// Building calls on a handle that is not a sequence do nothing. A tween that is invalid,
// already held by a sequence, a sequence itself, or the sequence's own handle is not taken.
class Sequence : public Tween {
  public:
    using Tween::Tween;
    // Starts at the current end of the sequence (the latest end of anything in it).
    Sequence& append(Tween t);
    // Starts together with the tween appended, joined or inserted last (at 0 when none).
    Sequence& join(Tween t);
    // Starts at `at_seconds` from the sequence's beginning (negative counts as 0).
    Sequence& insert(float at_seconds, Tween t);
    Sequence& append_interval(float seconds);
    // Runs `callback` at the current end of the sequence, each time the sequence, playing
    // forward, passes that point.
    Sequence& append_callback(std::function<void()> callback);
};

class TweenManager {
  public:
    explicit TweenManager(Random& random);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Each starts at the next update; a negative duration counts as 0, which reaches the
    // target at that update.
    Tween move_local(Node& node, Vec3 to, float duration);
    // One axis only: another tween may move the other axes at the same time.
    Tween move_local_x(Node& node, float to, float duration);
    Tween move_local_y(Node& node, float to, float duration);
    Tween move_local_z(Node& node, float to, float duration);
    Tween move_world(Node& node, Vec3 to, float duration);
    Tween scale(Node& node, Vec3 to, float duration);
    Tween scale(Node& node, float to, float duration) {
        return scale(node, {to, to, to}, duration);
    }
    // Turns along the shortest way to the target angles, each axis on its own (a half turn
    // goes the positive way); the node reads back `to` normalised.
    Tween rotate(Node& node, Vec3 to_degrees, float duration);
    // Shakes the local position around where it was and returns it there at the end.
    // vibrato: shakes per second (at least two in all); randomness in degrees (0..180)
    // spreads the direction of each shake around the opposite of the last one; fade_out
    // shrinks the shakes to nothing by the end. The pattern comes from the game's Random when
    // the tween is created, so a seeded game shakes the same way every run.
    Tween shake_position(Node& node, float duration, Vec3 strength, int vibrato = 10,
                         float randomness = 90, bool fade_out = true);
    // Alpha and fill tweens log nothing and do nothing when the node lacks the part when the
    // tween starts. Values stay within 0..1 even with an overshooting ease.
    Tween fade_sprite(Node& node, float to_alpha, float duration);
    Tween fade_image(Node& node, float to_alpha, float duration);
    Tween fill_image(Node& node, float to_amount, float duration);
    Tween fade_text(Node& node, float to_alpha, float duration);
    // An empty sequence; one left empty completes at the next update.
    Sequence sequence();

    // Kills every tween whose target is `node` (and sequences holding one). With `complete`
    // they jump to their end and run their callbacks first. Returns how many were killed,
    // a sequence counting once. Tweens created by those callbacks are not killed.
    int kill(Node& node, bool complete = false);
    // Kills the tweens of the node and of its whole subtree, those owned by a component of
    // the subtree, and the sequences holding one, without callbacks. The Game calls it before
    // it frees a node.
    void forget_subtree(Node& node);
    // Likewise for the tweens owned by the component (and sequences holding one).
    void forget_owner(Component& owner);
    // Valid tweens animating the node, or sequences targeting it: running, waiting, paused,
    // held by a sequence or kept after completion.
    [[nodiscard]] int count(const Node& node) const;
    // Every valid tween, those held by sequences and kept ones included.
    [[nodiscard]] int active_count() const;
    // Tweens and sequences advancing on their own (not paused, not complete, not held by a
    // sequence, a delay being waited out included): what is animating now.
    [[nodiscard]] int playing_count() const;

    // Advances every running tween by `dt` seconds (scaled time), in the order they were
    // created; dt <= 0 changes nothing. Tweens created during the update start advancing at
    // the next update. Called from inside a callback, it does nothing. Allocates nothing
    // unless a callback does.
    void update(float dt);

  private:
    friend class Tween;
    friend class Sequence;
    enum class Placement { Append, Join, Insert };

    TweenState* get(TweenHandle h);
    const TweenState* get(TweenHandle h) const;
    Tween make(Node* node, TweenProperty property, Vec3 to, float duration);
    std::uint32_t allocate();
    void release(std::uint32_t index);

    void advance(TweenHandle h, float dt);
    void play_toward_end(TweenHandle h, float dt);
    void play_toward_start(TweenHandle h, float dt);
    void move_to(TweenHandle h, float elapsed);
    void complete(TweenHandle h);
    void run_callback(TweenHandle h);
    void kill_one(TweenHandle h, bool complete);
    template <class Match> int kill_matching(const Match& match, bool complete);

    [[nodiscard]] float loop_length(const TweenState& t) const;
    void rewind(TweenState& t);
    void fast_forward(TweenState& t);
    void seek_children(TweenHandle sequence, float to, bool rising);
    void place(Sequence& sequence, Tween child, Placement placement, float at);
    void drop_stale_order();
    void prefetch_ahead(std::size_t k) const;

    Random& random_;
    std::vector<TweenState> tweens_;
    std::vector<std::uint32_t> free_;
    // Creation order, which is the order of updates (a tween set "at once" runs before the one
    // made after it to go on from there). Handles of ended tweens stay until the next update.
    std::vector<TweenHandle> order_;
    // Bumped by each update and each kill pass; a tween born at or after a pass's value is
    // left alone by that pass.
    std::uint64_t epoch_ = 0;
    int walking_ = 0; // updates and kill passes in progress: order_ must not be compacted
    bool order_has_stale_ = false; // a tween was released since order_ was last compacted
};

} // namespace engine
