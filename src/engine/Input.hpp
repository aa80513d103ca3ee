#pragma once

#include "Math.hpp"

#include <array>
#include <vector>

namespace engine {

enum class Key { Left, Right, Up, Down, Escape, Enter, Space, Tab, Shift, H, Count };

// Raw input as the backends report it, and the state the game polls during a frame.
// Backends queue events between frames; the next Game::step applies them in order in its
// input stage (routing pointer events to nodes), so polled state is stable for the frame.
class Input {
  public:
    enum class EventType { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp };
    struct Event {
        EventType type;
        Vec2 screen; // pointer events: pixels, origin top-left, y down
        Key key = Key::Count;
    };

    void push_pointer_down(Vec2 screen) { queue_.push_back({EventType::PointerDown, screen}); }
    void push_pointer_up(Vec2 screen) { queue_.push_back({EventType::PointerUp, screen}); }
    void push_pointer_move(Vec2 screen) { queue_.push_back({EventType::PointerMove, screen}); }
    void push_key_down(Key k) { queue_.push_back({EventType::KeyDown, {}, k}); }
    void push_key_up(Key k) { queue_.push_back({EventType::KeyUp, {}, k}); }

    [[nodiscard]] Vec2 pointer_screen() const { return pointer_screen_; }
    [[nodiscard]] Vec3 pointer_world() const { return pointer_world_; }
    // The primary button went down / came up during this frame's input stage.
    [[nodiscard]] bool pointer_went_down() const { return went_down_; }
    [[nodiscard]] bool pointer_went_up() const { return went_up_; }
    [[nodiscard]] bool pointer_held() const { return held_; }
    [[nodiscard]] bool key_went_down(Key k) const { return key_down_[index(k)]; }
    [[nodiscard]] bool key_held(Key k) const { return key_held_[index(k)]; }
    // A component that reads the arrow keys itself calls this in every update it does; the
    // focus ring then leaves the arrows to it in the next frame's input stage.
    void claim_arrow_keys() { arrows_claimed_ = true; }

  private:
    friend class Game;
    friend class FocusRing;
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }

    std::vector<Event> queue_;
    std::vector<Event> applying_; // swapped with queue_ each frame, so no allocation
    Vec2 pointer_screen_;
    Vec3 pointer_world_;
    bool went_down_ = false, went_up_ = false, held_ = false;
    bool arrows_claimed_ = false;
    std::array<bool, static_cast<std::size_t>(Key::Count)> key_down_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> key_held_{};
};

// Maps the window to the canvas, whose units are pixels of the reference resolution. `match`
// 0 fits the reference width to the screen, 1 the height, between mixes them logarithmically.
// The world origin is the centre of the screen, y up.
struct CanvasScaler {
    Vec2 reference_resolution{1280, 720};
    float match = 0;
    Vec2 screen_size{1280, 720};

    [[nodiscard]] float scale_factor() const;
    [[nodiscard]] Vec3 screen_to_world(Vec2 screen) const;
    [[nodiscard]] Vec2 world_to_screen(Vec3 world) const;
    // The world rectangle the screen shows: half width and half height.
    [[nodiscard]] Vec2 visible_half_extent() const;
};

} // namespace engine
