/*
 * Animates node properties over time. Each tween is a slot in the manager's array, reached by a
 * handle of index and generation that goes dead once the slot is released. update() walks the
 * tweens in creation order; advance() spends the frame time on delay and loops, and move_to()
 * writes the value or, for a sequence, places its children. Start values are read when a tween
 * first begins, not when it is made. Callbacks run in the middle of this and may make, kill or
 * restart tweens, so states are fetched again by handle afterwards.
 */
#include "Tween.hpp"

#include "Node.hpp"
#include "Random.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Slots are numbered from 0, so the largest index stands for a tween that no sequence holds.
constexpr std::uint32_t kNoParent = std::numeric_limits<std::uint32_t>::max();
// Frame times add up with float rounding: a tween this close to its end is at its end.
constexpr float kTimeTolerance = 1e-5f;
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr int kMostShakes = 10000;

} // namespace

// One slot type serves plain tweens, shakes, callbacks and sequences alike; `property` tells
// which, and the fields meant for the other kinds lie idle.
struct TweenState {
    // The frame walk passes over a complete tween until restart() or play_backwards() takes it out
    // of that phase.
    enum class Phase { Delay, Playing, Complete };
    // Where its sequence has put a child: not reached, part way, past its end.
    enum class Side { Before, Inside, After };
    // The handle goes dead when the child is killed by itself; walks over the entries skip such a
    // child, and its time no longer counts towards the sequence's length.
    struct Entry {
        TweenHandle handle;
        float start = 0;
        Side side = Side::Before;
    };
    struct Shake {
        int vibrato = 10;
        float randomness = 90;
        bool fade_out = true;
        std::uint32_t seed = 0;
    };

    // What every frame's advance reads comes first, so that a walk over ten thousand tweens
    // reads two cache lines of each; what a sequence, a shake or a completion needs after.
    std::uint32_t generation = 1;
    bool alive = false;
    TweenProperty property = TweenProperty::LocalPosition;
    Node* node = nullptr;
    Vec3 from; // read at the start
    Vec3 to;
    float duration = 0;
    float delay = 0;
    int loops = 1; // -1 = endless
    LoopType loop_type = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool keep = false;
    bool relative = false;
    bool started = false; // start values read
    bool inert = false;   // nothing to write: no node, or the node lacks the part
    bool paused = false;
    bool backwards = false;
    Phase phase = Phase::Delay;
    // Counts down for tweens that run on their own; place_child() measures a child's delay from
    // `delay` instead.
    float delay_left = 0;
    float elapsed = 0; // in the current loop
    std::int64_t loop = 0;
    // The epoch at creation or restart. A walk passes over tweens that are not older than itself,
    // so one made in a callback during update() waits for the next update.
    std::uint64_t born = 0;
    // Bumped by every control call, so an advance in progress notices a callback took over.
    std::uint32_t stamp = 0;
    // A bare slot index is enough, since releasing a sequence releases its children too.
    std::uint32_t parent = kNoParent;
    Component* owner = nullptr;
    Vec3 target; // as asked: an offset when relative, the strength of a shake
    Shake shake;
    std::function<void()> on_complete;
    std::vector<Entry> entries; // sequences: the children, sorted by start
    float tail = 0;             // sequences: the end of the last interval
    float last_start = 0;       // sequences: where join() puts a tween
};

namespace {

using Phase = TweenState::Phase;
using Side = TweenState::Side;

// NaN counts as 0 in both.
float non_negative(float v) {
    return v > 0 ? v : 0;
}
float unit_interval(float v) {
    return v > 0 ? std::min(v, 1.0f) : 0;
}

// Exact at both ends, so a finished tween sits on its target.
Vec3 mix(Vec3 a, Vec3 b, float t) {
    return a * (1 - t) + b * t;
}

// The turn in (-180, 180] that reaches the same angle.
float shortest_turn(float degrees) {
    const float r = normalize_degrees(degrees);
    // A remainder of 270 becomes -90, while 180 stays as it is.
    return r > 180 ? r - 360 : r;
}

bool is_sequence(const TweenState& t) {
    return t.property == TweenProperty::Sequence;
}
bool mirrored(const TweenState& t) {
    // Loops count from 0, so the second, the fourth and so on run from end to start.
    return t.loop_type == LoopType::Yoyo && t.loop % 2 == 1;
}
std::int64_t plays_in_sequence(const TweenState& t) {
    // An endless child counts as one play, or its sequence would never end.
    return t.loops < 0 ? 1 : t.loops;
}
float child_span(const TweenState& t) {
    // A delay of 0.5, a duration of 2 and three loops take 0.5 + 2 * 3 = 6.5 seconds.
    return t.delay + t.duration * static_cast<float>(plays_in_sequence(t));
}

// read_value() dereferences the sprite, image or text without a test, so read_start() asks here
// first. Sequences and callbacks have no value of their own to write and so become inert.
bool can_animate(const TweenState& t) {
    if (t.node == nullptr)
        return false;
    switch (t.property) {
    case TweenProperty::SpriteAlpha:
        return t.node->sprite() != nullptr;
    case TweenProperty::ImageAlpha:
    case TweenProperty::ImageFill:
        return t.node->image() != nullptr;
    case TweenProperty::TextAlpha:
        return t.node->text() != nullptr;
    case TweenProperty::Sequence:
    case TweenProperty::Callback:
        return false;
    default:
        return true;
    }
}

Vec3 same(float v) {
    return {v, v, v};
}

// Single values (an axis, an alpha) ride in every component, so from, to and the blend between
// them need no special case; the writer takes the component it owns.
Vec3 read_value(const TweenState& t) {
    const Node& n = *t.node;
    switch (t.property) {
    case TweenProperty::WorldPosition:
        return n.world_position();
    case TweenProperty::LocalScale:
        return n.local_scale();
    case TweenProperty::LocalEuler:
        return n.local_euler();
    case TweenProperty::SpriteAlpha:
        return same(n.sprite()->color.a);
    case TweenProperty::ImageAlpha:
        return same(n.image()->color.a);
    case TweenProperty::ImageFill:
        return same(n.image()->fill_amount);
    case TweenProperty::TextAlpha:
        return same(n.text()->color.a);
    default:
        // Axis tweens and shakes start from the whole local position too.
        return n.local_position();
    }
}

// Writing one axis leaves the others to whatever else moves them.
void set_local_axis(Node& n, float Vec3::*axis, Vec3 v) {
    Vec3 p = n.local_position();
    p.*axis = v.*axis;
    n.set_local_position(p);
}

void write_value(const TweenState& t, Vec3 v) {
    Node& n = *t.node;
    switch (t.property) {
    case TweenProperty::LocalPosition:
    case TweenProperty::ShakePosition:
        n.set_local_position(v);
        return;
    case TweenProperty::LocalPositionX:
        set_local_axis(n, &Vec3::x, v);
        return;
    case TweenProperty::LocalPositionY:
        set_local_axis(n, &Vec3::y, v);
        return;
    case TweenProperty::LocalPositionZ:
        set_local_axis(n, &Vec3::z, v);
        return;
    case TweenProperty::WorldPosition:
        n.set_world_position(v);
        return;
    case TweenProperty::LocalScale:
        n.set_local_scale(v);
        return;
    case TweenProperty::LocalEuler:
        n.set_local_euler(v);
        return;
    case TweenProperty::SpriteAlpha:
        // Alphas and the fill are cut to 0..1 at the write: a relative fade from 0.8 by 0.5 heads
        // for 1.3, but the sprite stays at 1 once it gets there.
        n.sprite()->color.a = unit_interval(v.x);
        return;
    case TweenProperty::ImageAlpha:
        n.image()->color.a = unit_interval(v.x);
        return;
    case TweenProperty::ImageFill:
        n.image()->fill_amount = unit_interval(v.x);
        return;
    case TweenProperty::TextAlpha:
        n.text()->color.a = unit_interval(v.x);
        return;
    case TweenProperty::Sequence:
    case TweenProperty::Callback:
        return;
    }
}

// Runs once per tween: `started` stays set through restart(), so a replay begins from the same
// values even if the node has been moved since.
void read_start(TweenState& t) {
    t.started = true;
    t.inert = !can_animate(t);
    if (t.inert)
        return;
    t.from = read_value(t);
    t.to = t.relative ? t.from + t.target : t.target;
    // An absolute rotation takes the short way round: from 350 to 10 it turns by 20 and ends at
    // 370. A relative one keeps its full offset, so 720 makes two whole turns.
    if (t.property == TweenProperty::LocalEuler && !t.relative)
        t.to = t.from + Vec3{shortest_turn(t.target.x - t.from.x),
                             shortest_turn(t.target.y - t.from.y),
                             shortest_turn(t.target.z - t.from.z)};
}

void begin(TweenState& t) {
    t.phase = Phase::Playing;
    if (!t.started)
        read_start(t);
}

// A stateless hash, so any point of a shake can be evaluated again (restart, backwards).
std::uint32_t scramble(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Keeps the upper 24 bits, which a float holds exactly, and divides by 2^24, so the result is at
// least 0 and below 1.
float unit_noise(std::uint32_t seed, int k) {
    return static_cast<float>(scramble(seed ^ scramble(static_cast<std::uint32_t>(k))) >> 8) /
           16777216.0f;
}

// A vibrato of 10 over 0.5 seconds gives 5 segments. At least 2 are needed to have one turning
// point between the two rests, and the cap is tested before the cast, so a huge product does not
// overflow the int.
int shake_count(const TweenState& t) {
    const float shakes = static_cast<float>(t.shake.vibrato) * t.duration;
    return shakes > kMostShakes ? kMostShakes : std::max(2, static_cast<int>(shakes));
}

// The offset at the k-th turning point of the shake; the first and the last are the rest.
Vec3 shake_point(const TweenState& t, int k, int count) {
    if (k <= 0 || k >= count)
        return {};
    // With fading, 5 segments scale the turning points 1 to 4 by 0.8, 0.6, 0.4 and 0.2.
    const float amplitude = t.shake.fade_out ? static_cast<float>(count - k) / count : 1.0f;
    // Each shake heads roughly opposite to the last, spread by the randomness.
    const float spread = (unit_noise(t.shake.seed, k) * 2 - 1) * t.shake.randomness;
    // Point 0 is a rest and needs no noise, so its value sets the heading of the whole shake; 180
    // * k flips that heading at each turn.
    const float degrees = unit_noise(t.shake.seed, 0) * 360 + 180.0f * k + spread;
    const float depth = unit_noise(t.shake.seed + 0x9e3779b9u, k) * 2 - 1;
    const Vec3 s = t.target * amplitude;
    return {std::cos(degrees * kDegToRad) * s.x, std::sin(degrees * kDegToRad) * s.y, depth * s.z};
}

Vec3 shake_offset(const TweenState& t, float progress) {
    const int count = shake_count(t);
    const float at = unit_interval(progress) * static_cast<float>(count);
    // With 5 segments, progress 0.5 gives 2.5, halfway from point 2 to point 3. At progress 1 `at`
    // equals the count; capping k then leaves a blend factor of 1, which lands on the final rest.
    const int k = std::min(static_cast<int>(at), count - 1);
    return mix(shake_point(t, k, count), shake_point(t, k + 1, count), at - static_cast<float>(k));
}

void apply(const TweenState& t, float progress) {
    if (t.inert)
        return;
    // For a shake `target` is a strength, so the offset is added to `from` and `to` plays no part.
    const float eased = apply_ease(t.ease, progress);
    write_value(t, t.property == TweenProperty::ShakePosition ? t.from + shake_offset(t, eased)
                                                              : mix(t.from, t.to, eased));
}

// Puts a tween held by a sequence at `time_in_slot` seconds into its place (its delay, then its
// loops), or at its very end.
void place_child(TweenState& c, float time_in_slot, bool at_end) {
    const float in_play = time_in_slot - c.delay;
    // Still in its delay, or of zero length and not passed. A child that never began is left
    // alone, so that its start values are read when it is reached; one that did begin goes back to
    // its start value.
    if (!at_end && (in_play < 0 || c.duration <= 0)) {
        if (c.started)
            apply(c, 0);
        c.loop = 0;
        c.elapsed = 0;
        return;
    }
    begin(c);
    const std::int64_t last = plays_in_sequence(c) - 1;
    if (at_end || c.duration <= 0) {
        c.loop = last;
        c.elapsed = c.duration;
    } else {
        // With a delay of 0.5, a duration of 1 and three loops, 1.9 seconds into the slot is 1.4
        // in play: loop 1, 0.4 into it, which a yoyo shows as progress 0.6. The caps keep rounding
        // from reaching past the last loop.
        c.loop = std::min(static_cast<std::int64_t>(in_play / c.duration), last);
        c.elapsed = std::min(in_play - static_cast<float>(c.loop) * c.duration, c.duration);
    }
    const float progress = c.duration > 0 ? c.elapsed / c.duration : 1;
    apply(c, mirrored(c) ? 1 - progress : progress);
}

// How close to a loop's end counts as there. Never the whole distance, so a loop shorter than
// the tolerance still needs time to pass and an endless one cannot spin without end.
float slack(float distance) {
    return std::min(kTimeTolerance, distance / 2);
}

// A tween of no length completes even when endless: its loops use up no time, so play_toward_end()
// would never leave its own loop.
bool on_last_loop(const TweenState& t, float length) {
    return length <= 0 || (t.loops >= 0 && t.loop + 1 >= t.loops);
}

// A long hitch must not walk an endless tween loop by loop: whole pairs of loops are dropped,
// which keeps the yoyo direction (callbacks inside the dropped loops do not run).
void drop_whole_loop_pairs(const TweenState& t, float length, float& dt) {
    // A length of 1 and a dt of 7.5 leave 1 + fmod(6.5, 2) = 1.5, three pairs less. Counted tweens
    // are excluded, since their loops have to be used up.
    if (t.loops < 0 && !t.backwards && length > 0 && dt > 3 * length)
        dt = length + std::fmod(dt - length, 2 * length);
}

// Children move by their sequence's clock instead; a tween still in its delay counts as running.
bool runs_on_its_own(const TweenState& t) {
    return t.parent == kNoParent && !t.paused && t.phase != Phase::Complete;
}

// Counts a walk over the tweens in progress for as long as it lives.
class Walk {
  public:
    // update() refuses to start while the count is above 0; the destructor lowers it again on
    // every way out of the walk, early or not.
    explicit Walk(int& depth) : depth_(depth) { ++depth_; }
    ~Walk() { --depth_; }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

  private:
    int& depth_;
};

} // namespace

// --- Tween ----------------------------------------------------------------------------------

TweenState* Tween::state() const {
    // Calls on a dead tween find null here and do nothing, or answer zero or false, so a Tween may
    // outlive the state it names.
    return manager_ ? manager_->get(handle_) : nullptr;
}

Tween& Tween::ease(Ease e) {
    if (TweenState* t = state())
        t->ease = e;
    return *this;
}

Tween& Tween::delay(float seconds) {
    if (TweenState* t = state()) {
        t->delay = non_negative(seconds);
        // Once the delay is over the play in progress does not wait again; the new value counts
        // for a later restart() and for the child's span in a sequence.
        if (t->phase == Phase::Delay)
            t->delay_left = t->delay;
    }
    return *this;
}

Tween& Tween::loops(int count, LoopType type) {
    if (TweenState* t = state()) {
        // Any negative count means endless, and 0 is raised to 1.
        t->loops = count < 0 ? -1 : std::max(count, 1);
        t->loop_type = type;
    }
    return *this;
}

Tween& Tween::keep(bool keep_after_completion) {
    if (TweenState* t = state())
        t->keep = keep_after_completion;
    return *this;
}

// Has to be set before the tween begins, since read_start() works out `to` just once.
Tween& Tween::relative(bool is_relative) {
    if (TweenState* t = state())
        t->relative = is_relative;
    return *this;
}

Tween& Tween::on_complete(std::function<void()> callback) {
    if (TweenState* t = state())
        t->on_complete = std::move(callback);
    return *this;
}

// Kept for matching by forget_owner() and forget_subtree(); kill(node) looks at the animated node
// instead.
Tween& Tween::owner(Component& component) {
    if (TweenState* t = state())
        t->owner = &component;
    return *this;
}

// A sequence writes to no node itself, so for it the node is a label by which kill(), count() and
// forget_subtree() find it. A plain tween keeps the node it animates.
Tween& Tween::target(Node& node) {
    if (TweenState* t = state(); t && is_sequence(*t))
        t->node = &node;
    return *this;
}

bool Tween::valid() const {
    return state() != nullptr;
}

bool Tween::is_playing() const {
    const TweenState* t = state();
    // A child has no clock of its own, so its sequence answers for it.
    if (t && t->parent != kNoParent)
        t = &manager_->tweens_[t->parent];
    return t && !t->paused && t->phase != Phase::Complete;
}

bool Tween::is_complete() const {
    const TweenState* t = state();
    return t && t->phase == Phase::Complete;
}

float Tween::elapsed() const {
    const TweenState* t = state();
    return t ? t->elapsed : 0;
}

// The length of one loop, without the delay or the repeats.
float Tween::duration() const {
    const TweenState* t = state();
    return t ? manager_->loop_length(*t) : 0;
}

void Tween::kill(bool complete) {
    if (manager_)
        manager_->kill_one(handle_, complete);
}

void Tween::pause() {
    // A child cannot be paused alone, as its sequence places it by time. For the rest, the new
    // stamp makes an advance under way drop what is left of its frame time.
    if (TweenState* t = state(); t && t->parent == kNoParent) {
        t->paused = true;
        ++t->stamp;
    }
}

void Tween::play() {
    if (TweenState* t = state(); t && t->parent == kNoParent) {
        t->paused = false;
        ++t->stamp;
    }
}

void Tween::restart() {
    TweenState* t = state();
    if (!t || t->parent != kNoParent)
        return;
    ++t->stamp;
    // Puts the start values back at once, without waiting for the delay or the next update.
    manager_->rewind(*t);
    t->loop = 0;
    t->elapsed = 0;
    t->backwards = false;
    t->paused = false;
    t->phase = Phase::Delay;
    t->delay_left = t->delay;
    // Counts as newborn, so a restart from a callback is not advanced again by the update that is
    // running.
    t->born = manager_->epoch_;
}

void Tween::play_backwards() {
    TweenState* t = state();
    // A tween that has not begun has no start values to return to and is left alone.
    if (!t || t->parent != kNoParent || !t->started)
        return;
    ++t->stamp;
    t->backwards = true;
    t->paused = false;
    // A kept tween that is complete must be put back in play, or the frame walk would pass over
    // it.
    if (t->phase == Phase::Complete)
        t->phase = Phase::Playing;
}

// A complete tween stays complete here, since forwards it has nowhere left to go.
void Tween::play_forward() {
    if (TweenState* t = state(); t && t->parent == kNoParent) {
        ++t->stamp;
        t->backwards = false;
        t->paused = false;
    }
}

// --- Sequence -------------------------------------------------------------------------------

Sequence& Sequence::append(Tween t) {
    if (manager_)
        manager_->place(*this, t, TweenManager::Placement::Append, 0);
    return *this;
}

Sequence& Sequence::join(Tween t) {
    if (manager_)
        manager_->place(*this, t, TweenManager::Placement::Join, 0);
    return *this;
}

Sequence& Sequence::insert(float at_seconds, Tween t) {
    if (manager_)
        manager_->place(*this, t, TweenManager::Placement::Insert, at_seconds);
    return *this;
}

Sequence& Sequence::append_interval(float seconds) {
    // The gap is counted from the present end: a child of 1 second and a gap of 0.5 give a length
    // of 1.5, where the next append() starts.
    if (TweenState* t = state(); t && is_sequence(*t))
        t->tail = manager_->loop_length(*t) + non_negative(seconds);
    return *this;
}

Sequence& Sequence::append_callback(std::function<void()> callback) {
    // The callback is a zero-length child that writes nothing; its on_complete runs when the
    // sequence time rises past it.
    if (TweenState* t = state(); t && is_sequence(*t))
        append(manager_->make(nullptr, TweenProperty::Callback, {}, 0)
                   .on_complete(std::move(callback)));
    return *this;
}

// --- TweenManager: creation -----------------------------------------------------------------

TweenManager::TweenManager(Random& random) : random_(random) {}

// Defined here, where TweenState is a complete type, which destroying the stored states needs.
TweenManager::~TweenManager() = default;

Tween TweenManager::move_local(Node& node, Vec3 to, float duration) {
    return make(&node, TweenProperty::LocalPosition, to, duration);
}

Tween TweenManager::move_local_x(Node& node, float to, float duration) {
    return make(&node, TweenProperty::LocalPositionX, same(to), duration);
}

Tween TweenManager::move_local_y(Node& node, float to, float duration) {
    return make(&node, TweenProperty::LocalPositionY, same(to), duration);
}

Tween TweenManager::move_local_z(Node& node, float to, float duration) {
    return make(&node, TweenProperty::LocalPositionZ, same(to), duration);
}

Tween TweenManager::move_world(Node& node, Vec3 to, float duration) {
    return make(&node, TweenProperty::WorldPosition, to, duration);
}

Tween TweenManager::scale(Node& node, Vec3 to, float duration) {
    return make(&node, TweenProperty::LocalScale, to, duration);
}

Tween TweenManager::rotate(Node& node, Vec3 to_degrees, float duration) {
    return make(&node, TweenProperty::LocalEuler, to_degrees, duration);
}

Tween TweenManager::shake_position(Node& node, float duration, Vec3 strength, int vibrato,
                                   float randomness, bool fade_out) {
    Tween tween = make(&node, TweenProperty::ShakePosition, strength, duration);
    TweenState& t = *get(tween.handle());
    t.shake.vibrato = vibrato;
    t.shake.randomness = std::clamp(non_negative(randomness), 0.0f, 180.0f);
    t.shake.fade_out = fade_out;
    // Drawn once, so each replay of this tween shakes the same way.
    t.shake.seed = static_cast<std::uint32_t>(random_.range(0, std::numeric_limits<int>::max()));
    return tween;
}

Tween TweenManager::fade_sprite(Node& node, float to_alpha, float duration) {
    return make(&node, TweenProperty::SpriteAlpha, same(to_alpha), duration);
}

Tween TweenManager::fade_image(Node& node, float to_alpha, float duration) {
    return make(&node, TweenProperty::ImageAlpha, same(to_alpha), duration);
}

Tween TweenManager::fill_image(Node& node, float to_amount, float duration) {
    return make(&node, TweenProperty::ImageFill, same(to_amount), duration);
}

Tween TweenManager::fade_text(Node& node, float to_alpha, float duration) {
    return make(&node, TweenProperty::TextAlpha, same(to_alpha), duration);
}

Sequence TweenManager::sequence() {
    const Tween t = make(nullptr, TweenProperty::Sequence, {}, 0);
    return {this, t.handle()};
}

// Stores the goal without reading the node. Start values wait for begin(), so a tween placed late
// in a sequence sets out from where the earlier ones left the node.
Tween TweenManager::make(Node* node, TweenProperty property, Vec3 to, float duration) {
    const std::uint32_t index = allocate();
    TweenState& t = tweens_[index];
    t.node = node;
    t.property = property;
    t.target = to;
    t.duration = non_negative(duration);
    return {this, {index, t.generation}};
}

std::uint32_t TweenManager::allocate() {
    std::uint32_t index = 0;
    if (free_.empty()) {
        index = static_cast<std::uint32_t>(tweens_.size());
        tweens_.emplace_back();
        // Releasing during an update must not allocate.
        free_.reserve(tweens_.capacity());
    } else {
        index = free_.back();
        free_.pop_back();
    }
    TweenState& t = tweens_[index];
    // The generation has to survive the reset, or a handle to the slot's earlier tween could match
    // again.
    const std::uint32_t generation = t.generation;
    std::vector<TweenState::Entry> entries = std::move(t.entries); // its buffer is reused
    t = TweenState{};
    t.generation = generation;
    t.entries = std::move(entries);
    t.alive = true;
    t.born = epoch_;
    order_.push_back({index, generation});
    return index;
}

void TweenManager::release(std::uint32_t index) {
    TweenState& t = tweens_[index];
    t.alive = false;
    ++t.generation;
    // The handle in order_ is left in place, since a walk may be going by positions; the next
    // update() clears it out.
    order_has_stale_ = true;
    t.on_complete = nullptr;
    // Children go with their sequence; one killed earlier is skipped, as its handle no longer
    // resolves.
    for (const TweenState::Entry& e : t.entries)
        if (const TweenState* child = get(e.handle); child && child->parent == index)
            release(e.handle.index);
    t.entries.clear();
    free_.push_back(index);
}

const TweenState* TweenManager::get(TweenHandle h) const {
    if (h.index >= tweens_.size())
        return nullptr;
    const TweenState& t = tweens_[h.index];
    return t.alive && t.generation == h.generation ? &t : nullptr;
}

TweenState* TweenManager::get(TweenHandle h) {
    return const_cast<TweenState*>(std::as_const(*this).get(h));
}

// --- TweenManager: sequences ----------------------------------------------------------------

float TweenManager::loop_length(const TweenState& t) const {
    // A sequence ends with its last interval or its latest-ending child, whichever comes later.
    // This is worked out on each call, so killing a child or changing its loops alters the length
    // at once.
    float length = is_sequence(t) ? t.tail : t.duration;
    for (const TweenState::Entry& e : t.entries)
        if (const TweenState* child = get(e.handle))
            length = std::max(length, e.start + child_span(*child));
    return length;
}

void TweenManager::place(Sequence& sequence, Tween child, Placement placement, float at) {
    TweenState* s = sequence.state();
    TweenState* c = child.manager_ == this ? get(child.handle_) : nullptr;
    // Silently refused are dead tweens, tweens of another manager, a sequence inside a sequence
    // and a child that is already placed. Sequences therefore nest just one level deep.
    if (!s || !c || s == c || !is_sequence(*s) || is_sequence(*c) || c->parent != kNoParent)
        return;
    float start = non_negative(at);
    if (placement == Placement::Append)
        start = loop_length(*s);
    else if (placement == Placement::Join)
        start = s->last_start;
    // The upper bound puts a child after those with the same start, so equals keep the order in
    // which they were added. seek_children() needs the sorting to stop at the first child not yet
    // reached.
    const auto position =
        std::upper_bound(s->entries.begin(), s->entries.end(), start,
                         [](float value, const TweenState::Entry& e) { return value < e.start; });
    s->entries.insert(position, TweenState::Entry{child.handle_, start, Side::Before});
    // A join() after an insert() therefore starts together with the inserted tween.
    s->last_start = start;
    // From here on runs_on_its_own() is false, and the frame walk passes over the child.
    c->parent = sequence.handle_.index;
    c->phase = Phase::Delay;
    c->paused = false;
    c->backwards = false;
    c->loop = 0;
    c->elapsed = 0;
}

void TweenManager::rewind(TweenState& t) {
    if (!is_sequence(t)) {
        if (t.started)
            apply(t, 0);
        return;
    }
    // Latest first, so the earliest tween of a property leaves its start value.
    for (auto e = t.entries.rbegin(); e != t.entries.rend(); ++e) {
        e->side = Side::Before;
        if (TweenState* child = get(e->handle))
            place_child(*child, 0, false);
    }
}

// Needed when a sequence of the restart type runs backwards into its previous loop, where the
// children must stand at their ends. Start order lets the latest tween of a property write last;
// no callbacks run.
void TweenManager::fast_forward(TweenState& t) {
    for (TweenState::Entry& e : t.entries) {
        e.side = Side::After;
        if (TweenState* child = get(e.handle)) {
            place_child(*child, child_span(*child), true);
            child->phase = Phase::Complete;
        }
    }
}

// Brings the children to the sequence time `to`. Rising, children are taken in start order and
// those passed run their callbacks; falling, in reverse order and silently. A zero-length
// child at `to` counts as passed when rising and as not reached when falling.
void TweenManager::seek_children(TweenHandle sequence, float to, bool rising) {
    TweenState* s = get(sequence);
    const std::uint32_t stamp = s->stamp;
    if (!rising) {
        for (std::size_t i = s->entries.size(); i-- > 0;) {
            TweenState::Entry& e = s->entries[i];
            TweenState* child = get(e.handle);
            const float t = to - e.start;
            // Passes over children already back at their start, dead ones, and those whose end
            // still lies before `to`.
            if (e.side == Side::Before || !child || t > child_span(*child))
                continue;
            // A child whose start is reached is placed once more, at 0, which puts its start value
            // back; after that its side makes later steps skip it.
            e.side = t <= 0 ? Side::Before : Side::Inside;
            child->phase = Phase::Playing;
            place_child(*child, std::max(t, 0.0f), false);
        }
        return;
    }
    for (std::size_t i = 0; i < s->entries.size(); ++i) {
        TweenState::Entry& e = s->entries[i];
        if (e.start > to)
            break;
        TweenState* child = get(e.handle);
        if (e.side == Side::After || !child)
            continue;
        const TweenHandle handle = e.handle;
        const float t = to - e.start;
        // A passed child is placed at its exact end, even when one long frame jumped over the
        // whole of it, so its final value is still written.
        const bool passed = t >= child_span(*child) - kTimeTolerance;
        e.side = passed ? Side::After : Side::Inside;
        place_child(*child, t, passed);
        if (!passed)
            continue;
        child->phase = Phase::Complete;
        run_callback(handle);
        // The callback may have killed, paused or restarted the sequence; the remaining children
        // are then left as it set them. It may also have made tweens, so `e` and `child` are not
        // used past this point.
        s = get(sequence);
        if (!s || s->stamp != stamp)
            return;
    }
}

// --- TweenManager: time ---------------------------------------------------------------------

void TweenManager::update(float dt) {
    // Turns away zero, negative, NaN and infinite times, and a call made from a callback while a
    // walk is in progress.
    if (!(dt > 0) || !std::isfinite(dt) || walking_ > 0)
        return;
    // Has to come before the walk, as erasing entries would shift the positions it goes by.
    drop_stale_order();
    const Walk walk(walking_);
    const std::uint64_t epoch = ++epoch_;
    // By position: callbacks append to order_ while it is walked.
    for (std::size_t k = 0; k < order_.size(); ++k) {
        prefetch_ahead(k);
        const TweenHandle h = order_[k];
        const TweenState* t = get(h);
        if (t && runs_on_its_own(*t) && t->born < epoch)
            advance(h, dt);
    }
}

// Ten thousand tweens outgrow the nearer caches: the states a few places ahead are asked for
// early, and the nodes of those nearer still, whose states have arrived by then.
void TweenManager::prefetch_ahead(std::size_t k) const {
    constexpr std::size_t state_lookahead = 16, node_lookahead = 8;
    if (k + state_lookahead < order_.size() && order_[k + state_lookahead].index < tweens_.size())
        __builtin_prefetch(&tweens_[order_[k + state_lookahead].index]);
    if (k + node_lookahead < order_.size())
        if (const TweenState* t = get(order_[k + node_lookahead]))
            __builtin_prefetch(t->node);
}

// Tens of thousands of endless tweens release none: the walk is not repeated for nothing.
void TweenManager::drop_stale_order() {
    if (!order_has_stale_)
        return;
    order_has_stale_ = false;
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [this](TweenHandle h) { return get(h) == nullptr; }),
                 order_.end());
}

void TweenManager::advance(TweenHandle h, float dt) {
    TweenState& t = *get(h);
    if (t.phase == Phase::Delay) {
        t.delay_left -= dt;
        if (t.delay_left > kTimeTolerance)
            return;
        // Time beyond the delay is played: with 0.04 left and a dt of 0.1, the tween begins 0.06
        // in.
        dt = non_negative(-t.delay_left);
        t.delay_left = 0;
        begin(t);
    }
    if (t.backwards)
        play_toward_start(h, dt);
    else
        play_toward_end(h, dt);
}

void TweenManager::play_toward_end(TweenHandle h, float dt) {
    const std::uint32_t stamp = get(h)->stamp;
    for (;;) {
        TweenState& t = *get(h);
        const float length = loop_length(t);
        drop_whole_loop_pairs(t, length, dt);
        // With a length of 1, 0.8 elapsed and a dt of 0.5, 0.2 finishes this loop and 0.3 goes
        // into the next.
        const float space = length - t.elapsed;
        if (dt < space - slack(space)) {
            move_to(h, t.elapsed + dt);
            return;
        }
        move_to(h, length);
        TweenState* after = get(h);
        if (!after || after->stamp != stamp)
            return;
        dt = non_negative(dt - space);
        if (on_last_loop(*after, length)) {
            complete(h);
            return;
        }
        ++after->loop;
        after->elapsed = 0;
        // The restart type goes back to its start values; a yoyo stays at its end, from where the
        // mirrored loop runs back.
        if (after->loop_type == LoopType::Restart)
            rewind(*after);
    }
}

void TweenManager::play_toward_start(TweenHandle h, float dt) {
    const std::uint32_t stamp = get(h)->stamp;
    for (;;) {
        TweenState& t = *get(h);
        if (dt < t.elapsed - slack(t.elapsed)) {
            move_to(h, t.elapsed - dt);
            return;
        }
        dt = non_negative(dt - t.elapsed);
        move_to(h, 0);
        TweenState* after = get(h);
        if (!after || after->stamp != stamp)
            return;
        if (after->loop == 0) {
            // Paused rather than complete, so on_complete does not run and the tween is not
            // released.
            after->paused = true; // waits at its start
            return;
        }
        --after->loop;
        after->elapsed = loop_length(*after);
        if (after->loop_type == LoopType::Restart)
            fast_forward(*after);
    }
}

void TweenManager::move_to(TweenHandle h, float elapsed) {
    TweenState& t = *get(h);
    t.elapsed = elapsed;
    const float length = loop_length(t);
    const bool mirror = mirrored(t);
    if (is_sequence(t)) {
        // The children's time rises in a plain loop played forwards and in a mirrored one played
        // backwards, where the two reversals cancel. In a mirrored loop of length 2, 0.5 elapsed
        // puts the children at 1.5.
        seek_children(h, mirror ? length - elapsed : elapsed, mirror == t.backwards);
        return;
    }
    // A zero-length tween is all start or all end.
    const float progress = length > 0 ? elapsed / length : (t.backwards ? 0.0f : 1.0f);
    apply(t, mirror ? 1 - progress : progress);
}

void TweenManager::complete(TweenHandle h) {
    get(h)->phase = Phase::Complete;
    run_callback(h);
    // The callback may have killed the tween or restarted it; one that is still complete and not
    // marked to be kept gives up its slot.
    const TweenState* t = get(h);
    if (t && t->phase == Phase::Complete && !t->keep)
        release(h.index);
}

// The callback is moved out while it runs: it may kill its own tween, which resets the slot.
void TweenManager::run_callback(TweenHandle h) {
    TweenState* t = get(h);
    if (!t->on_complete)
        return;
    std::function<void()> callback = std::move(t->on_complete);
    t->on_complete = nullptr;
    callback();
    // Put back for later loops and replays, unless the callback set a new one or the tween is
    // gone.
    if (TweenState* again = get(h); again && !again->on_complete)
        again->on_complete = std::move(callback);
}

// --- TweenManager: ending -------------------------------------------------------------------

void TweenManager::kill_one(TweenHandle h, bool complete) {
    TweenState* t = get(h);
    if (!t)
        return;
    if (complete && t->phase != Phase::Complete) {
        ++t->stamp;
        if (t->parent != kNoParent) {
            place_child(*t, child_span(*t), true);
        } else {
            begin(*t);
            t->backwards = false;
            // Two yoyo loops end on loop 1, which is mirrored, so completing leaves the node at
            // its start value. An endless tween goes to the end of the loop it is in.
            if (t->loops >= 0)
                t->loop = t->loops - 1;
            move_to(h, loop_length(*t));
        }
        // move_to() may have run children's callbacks, and one of them may have killed this tween.
        t = get(h);
        if (!t)
            return;
        t->phase = Phase::Complete;
        run_callback(h);
    }
    // Killing releases the slot even when the tween was marked to be kept.
    if (get(h))
        release(h.index);
}

template <class Match> int TweenManager::kill_matching(const Match& match, bool complete) {
    // A match on one child takes the whole sequence with it, counted as one.
    const auto involves = [&](const TweenState& t) {
        if (match(t))
            return true;
        return std::any_of(t.entries.begin(), t.entries.end(), [&](const TweenState::Entry& e) {
            const TweenState* child = get(e.handle);
            return child && match(*child);
        });
    };
    const Walk walk(walking_);
    // Tweens made or restarted by callbacks during this walk are not older than its epoch and are
    // spared.
    const std::uint64_t epoch = ++epoch_;
    int killed = 0;
    for (std::size_t k = 0; k < order_.size(); ++k) {
        const TweenHandle h = order_[k];
        const TweenState* t = get(h);
        if (!t || t->parent != kNoParent || t->born >= epoch || !involves(*t))
            continue;
        kill_one(h, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::kill(Node& node, bool complete) {
    return kill_matching([&](const TweenState& t) { return t.node == &node; }, complete);
}

// Matches by the animated node or by the owner's node. Nothing is completed, so no value is
// written and no on_complete runs.
void TweenManager::forget_subtree(Node& node) {
    kill_matching(
        [&](const TweenState& t) {
            return (t.node && t.node->is_descendant_of(node)) ||
                   (t.owner && t.owner->node().is_descendant_of(node));
        },
        false);
}

void TweenManager::forget_owner(Component& owner) {
    kill_matching([&](const TweenState& t) { return t.owner == &owner; }, false);
}

// Counts a sequence's children one by one, and also a sequence labelled with this node.
int TweenManager::count(const Node& node) const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [&](const TweenState& t) {
        return t.alive && t.node == &node;
    }));
}

// Includes paused tweens, kept ones that are complete, and the children of sequences.
int TweenManager::active_count() const {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const TweenState& t) { return t.alive; }));
}

// Leaves out paused and complete tweens and children, but takes in those still in their delay.
int TweenManager::playing_count() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const TweenState& t) {
        return t.alive && runs_on_its_own(t);
    }));
}

} // namespace engine
