#pragma once

namespace desktop {

// Where the scene's last frame stays between draws, so that a draw redraws only what changed.
enum class FrameKeeping {
    // Nowhere: every frame is drawn whole. SDL's software renderer turns rectangles into
    // scaled blits, which sample otherwise once clipped to a changed part; a frame kept in
    // a GL texture samples otherwise where a texel edge falls on a pixel's centre.
    None,
    // The window's back buffer itself, which the window shows in parts and never swaps
    // (Window::present_parts).
    BackBuffer,
};

} // namespace desktop
