#pragma once

// The rooms fixture (three rooms, spots, HUD buttons) started on the title, and the shortcuts
// the navigation and button tests share.

#include "engine/Collider.hpp"
#include "navigation/Zoom_Touch.hpp"
#include "support/FixtureGame.hpp"

#include <cmath>

namespace navigation::test {

using testing_support::FixtureGame;

// Long enough for every 0.2 s input gate to open again.
inline constexpr float kGateTime = 0.25f;

// The rooms fixture on room 1, as the title's Play leaves it.
inline void play_rooms(FixtureGame& g) {
    g.start();
    g.play();
}

// The puzzle of the open close-up is solved, as the puzzle frame reports it: the flag, then
// the close through Global's Zoom_Touch, then the view flag and the input gate.
inline void solve_open_view(FixtureGame& g) {
    core::Registry& r = g.registry();
    r.code_arr[static_cast<std::size_t>(r.current_zoom)] = true;
    core::Global& global = g.global();
    global.on<Zoom_Touch>(global.Zoom_Touch)->hide_show_fun();
    r.zoom = false;
    r.mouse_enabled = true;
}

// The node has an enabled collider, so taps reach it.
inline bool takes_taps(engine::NodeRef node) {
    return node.collider() && node.collider()->enabled;
}

inline bool near(engine::Vec3 a, engine::Vec3 b) {
    constexpr float kTolerance = 1e-3f;
    return std::abs(a.x - b.x) < kTolerance && std::abs(a.y - b.y) < kTolerance &&
           std::abs(a.z - b.z) < kTolerance;
}

} // namespace navigation::test
