#pragma once

// The game's window: SDL's video, a resizable window and a renderer whose logical size is
// the game's reference resolution, so any window size shows the whole canvas letterboxed.

#include "backends/desktop/FrameKeeping.hpp"
#include "backends/desktop/WindowSize.hpp"
#include "engine/Math.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Rect;

namespace desktop {

class Window {
  public:
    // Opens at the size the player chose when it fits the display, else at the largest size
    // of the logical size's shape that fits. Nothing, and the reason in `error`, when no
    // display can be opened.
    [[nodiscard]] static std::unique_ptr<Window> open(const std::string& title,
                                                      engine::Vec2 logical_size,
                                                      std::optional<PixelSize> chosen,
                                                      std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    [[nodiscard]] SDL_Window* window() const { return window_; }
    [[nodiscard]] SDL_Renderer* renderer() const { return renderer_; }
    // Where the scene's renderer keeps its last frame: in the back buffer when the window can
    // show parts of it and whole frames are dear (GL rasterising on the processor, on X11 with
    // GLX's copy of a part of the back buffer), else nowhere.
    [[nodiscard]] FrameKeeping frame_keeping() const;
    // Shows these rectangles of the back buffer (window pixels, y down) and leaves the back
    // buffer as it was. Only when frame_keeping() is FrameKeeping::BackBuffer.
    void present_parts(const std::vector<SDL_Rect>& parts) const;
    // Whether SDL_WaitEventTimeout sleeps until an event comes or the time is up, as it does on
    // the desktop's own displays; elsewhere (a driver drawing nowhere) it looks for events
    // every millisecond, and a loop had better sleep out its time.
    [[nodiscard]] bool waits_for_events() const { return waits_for_events_; }
    // Window pixels (a touch's normalised position) to canvas pixels.
    [[nodiscard]] engine::Vec2 window_to_logical(float x, float y) const;

  private:
    Window() = default;

    void find_partial_present();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool waits_for_events_ = false;
    // GLX's, for the window's drawable on its display; null without it.
    void (*copy_sub_buffer_)(void* display, unsigned long drawable, int x, int y, int width,
                             int height) = nullptr;
    void* display_ = nullptr;
    unsigned long drawable_ = 0;
};

} // namespace desktop
