#pragma once

// Render and audio parts a node may carry. They are plain data: the headless backend keeps
// them for tests to read, the desktop and web backends draw and play them.

#include "Math.hpp"

#include <string>
#include <vector>

namespace engine {

class Node;

enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

struct Sprite {
    std::string picture; // asset path below the game folder; empty draws nothing
    Color color;
    int sorting_order = 0;
    Vec2 size{100, 100}; // bounds in local units, before the node's scale
    bool enabled = true;
    MaskInteraction mask_interaction = MaskInteraction::None;
};

// A sprite mask clips the sprites whose mask interaction asks for it and whose sorting order
// lies in (back_order, front_order].
struct SpriteMask {
    std::string picture;
    Vec2 size{100, 100};
    int front_order = 0;
    int back_order = 0;
    bool enabled = true;
};

struct TextLabel {
    std::string text;
    float font_size = 32;
    Color color{0, 0, 0, 1};
    Vec2 size{200, 50};
    bool enabled = true;
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

struct UiImage {
    std::string picture;
    Color color;
    Vec2 size{100, 100};
    float fill_amount = 1; // 0..1
    FillMethod fill_method = FillMethod::Radial360;
    bool enabled = true;
};

struct RawImage {
    std::string picture; // or a captured frame, named by the capture service
    Color color;
    Vec2 size{100, 100};
    bool enabled = true;
};

struct LineStrip {
    std::vector<Vec3> points; // local to the node
    float start_width = 5;
    float end_width = 5;
    std::string texture;
    Color color;
    int sorting_order = 0;
    bool enabled = true;
};

struct ParticleEmitter {
    std::string picture;
    float start_size = 10;
    int burst_count = 12;
    float lifetime = 0.6f;
    bool playing = false;
    float elapsed = 0;  // seconds since the last play; the burst is over after `lifetime`
    int play_count = 0; // how many times play() was called, for tests
    void play() {
        playing = true;
        elapsed = 0;
        ++play_count;
    }
    void stop() { playing = false; }
};

struct AnimationEvent {
    float time = 0;
    std::string operation; // a named operation of a component on the same node
    int argument = 0;
};

enum class TrackProperty { Position, Scale, Rotation, Alpha };

struct AnimationKey {
    float time = 0;
    Vec3 value;
};

struct AnimationTrack {
    std::string target; // child path below the animated node; empty = the node itself
    TrackProperty property = TrackProperty::Position;
    std::vector<AnimationKey> keys; // sorted by time
};

struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimationEvent> events;
    std::vector<AnimationTrack> tracks;
};

struct AnimationPlayer {
    std::vector<AnimationClip> clips;
    int current = -1; // index into clips, -1 = none
    float time = 0;
    float speed = 1;
    bool playing = false;
    bool play_on_start = false;
    [[nodiscard]] const AnimationClip* find(const std::string& name) const {
        for (const auto& c : clips)
            if (c.name == name)
                return &c;
        return nullptr;
    }
};

struct AudioSource {
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playing = false;
    int play_count = 0; // plays started, for tests
    void play() {
        playing = true;
        ++play_count;
    }
    void stop() { playing = false; }
};

struct Cursor {
    std::string picture; // empty = the system cursor
    Vec2 hot_spot;
    int mode = 0;
};

} // namespace engine
