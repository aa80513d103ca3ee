#pragma once

// A window on SDL's dummy display with SDL's software renderer, for the tests that draw what
// the game's window would and read the pixels back. Video is started with it and stopped
// when it goes; whatever uses the renderer must go first.

#include <string>

#include <SDL.h>

namespace desktop {

// The font the window falls back on when the game folder brings none.
inline constexpr const char* kTestFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class SoftwareWindow {
  public:
    SoftwareWindow(int width, int height) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = SDL_GetError();
            return;
        }
        video_ = true;
        window_ = SDL_CreateWindow("test", 0, 0, width, height, 0);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        if (!renderer_)
            error_ = SDL_GetError();
    }
    ~SoftwareWindow() {
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (window_)
            SDL_DestroyWindow(window_);
        if (video_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SoftwareWindow(const SoftwareWindow&) = delete;
    SoftwareWindow& operator=(const SoftwareWindow&) = delete;

    // Null when the window could not be made; error() then says why.
    [[nodiscard]] SDL_Window* window() const { return window_; }
    [[nodiscard]] SDL_Renderer* renderer() const { return renderer_; }
    [[nodiscard]] const std::string& error() const { return error_; }

  private:
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string error_;
};

} // namespace desktop
