#pragma once

// A window on one of SDL's displays that need no screen, for the tests that draw what the
// game's window would and read the pixels back: SDL's software renderer on the dummy display,
// or GL (the machine's driver, through EGL) on the offscreen one. Video is started with it and
// stopped when it goes; whatever uses the renderer must go first.

#include <string>

#include <SDL.h>

namespace desktop {

// The font the window falls back on when the game folder brings none.
inline constexpr const char* kTestFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TestWindow {
  public:
    enum class Drawing { Software, Gl };

    TestWindow(int width, int height, Drawing drawing) {
        const bool gl = drawing == Drawing::Gl;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, gl ? "offscreen" : "dummy");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, gl ? "opengl" : "software");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = SDL_GetError();
            return;
        }
        video_ = true;
        window_ = SDL_CreateWindow("test", 0, 0, width, height, gl ? SDL_WINDOW_OPENGL : 0);
        renderer_ = window_
                        ? SDL_CreateRenderer(window_, -1,
                                             gl ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE)
                        : nullptr;
        if (!renderer_)
            error_ = SDL_GetError();
    }
    ~TestWindow() {
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (window_)
            SDL_DestroyWindow(window_);
        if (video_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    [[nodiscard]] SDL_Window* window() const { return window_; }
    // Null when the window could not be made; error() then says why.
    [[nodiscard]] SDL_Renderer* renderer() const { return renderer_; }
    [[nodiscard]] const std::string& error() const { return error_; }

  private:
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string error_;
};

} // namespace desktop
