#pragma once

// The game's window: SDL's video, a resizable window and a renderer whose logical size is
// the game's reference resolution, so any window size shows the whole canvas letterboxed.
// The renderer is the graphics driver's, unless that rasterises in software (see software()).

#include "backends/desktop/WindowSize.hpp"
#include "engine/Math.hpp"

#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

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
    // SDL's software renderer draws on the window's own pixels, which stay between presents.
    // It is taken when the graphics driver is a software rasteriser too: a changed corner of
    // the window then goes to the screen alone, where any GL swap fills the whole window.
    [[nodiscard]] bool software() const { return software_; }
    // Window pixels (a touch's normalised position) to canvas pixels.
    [[nodiscard]] engine::Vec2 window_to_logical(float x, float y) const;

  private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
};

} // namespace desktop
