#include "backends/desktop/Window.hpp"

#include <SDL.h>

namespace desktop {

namespace {

// The room the display leaves for windows (without panels and docks); the logical size when
// the display cannot tell.
PixelSize usable_display(PixelSize fallback) {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
        return fallback;
    return {bounds.w, bounds.h};
}

} // namespace

std::unique_ptr<Window> Window::open(const std::string& title, engine::Vec2 logical_size,
                                     std::optional<PixelSize> chosen, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a display: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drawing nowhere; only a run that asks for that gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (invisible && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = "cannot open a display";
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    const int width = static_cast<int>(logical_size.x);
    const int height = static_cast<int>(logical_size.y);
    const PixelSize size =
        WindowSize::opening(chosen, {width, height},
                            // A run that draws nowhere has no screen to fit: its captures keep
                            // the game's own size.
                            invisible ? PixelSize{width, height} : usable_display({width, height}));
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  size.width, size.height, SDL_WINDOW_RESIZABLE);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->renderer_ =
        SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!w->renderer_)
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RenderSetLogicalSize(w->renderer_, width, height);
    SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
    return w;
}

Window::~Window() {
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

engine::Vec2 Window::window_to_logical(float x, float y) const {
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(renderer_, static_cast<int>(x), static_cast<int>(y), &lx, &ly);
    return {lx, ly};
}

} // namespace desktop
