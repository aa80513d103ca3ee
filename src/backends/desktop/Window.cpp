#include "backends/desktop/Window.hpp"

#include <SDL.h>
#include <SDL_opengl.h>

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

bool is_sdl_software(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// GL on a driver that rasterises on the processor: what a machine without a graphics driver,
// or a virtual display, offers.
bool gl_in_software(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0)
        return false;
    // The GL renderer leaves its context current on this thread.
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = get_string ? get_string(GL_RENDERER) : nullptr;
    if (!name)
        return false;
    const char* text = reinterpret_cast<const char*>(name);
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer"})
        if (SDL_strstr(text, software))
            return true;
    return false;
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
    // A renderer named by the player (SDL_RENDER_DRIVER) is kept whatever it costs.
    if (w->renderer_ && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && gl_in_software(w->renderer_)) {
        SDL_DestroyRenderer(w->renderer_);
        w->renderer_ = nullptr;
        // Else SDL shows the window's pixels through that same GL, a whole window per present.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!w->renderer_)
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    w->software_ = w->renderer_ && is_sdl_software(w->renderer_);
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
