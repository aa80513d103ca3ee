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

// GL on a driver that rasterises on the processor (a machine without a graphics driver, a
// virtual display): there a whole frame per present costs a core, while a graphics card
// draws it for nothing and keeps its swaps paced by the display.
bool gl_rasterises_on_processor() {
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

// The video drivers whose event queue can sleep on the display's connection.
bool sleeps_on_display(const char* driver) {
    if (!driver)
        return false;
    for (const char* waiting : {"x11", "wayland", "windows", "cocoa"})
        if (SDL_strcmp(driver, waiting) == 0)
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
    w->waits_for_events_ = sleeps_on_display(driver);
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
    w->find_partial_present();
    return w;
}

Window::~Window() {
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

FrameKeeping Window::frame_keeping() const {
    return copy_sub_buffer_ ? FrameKeeping::BackBuffer : FrameKeeping::None;
}

void Window::present_parts(const std::vector<SDL_Rect>& parts) const {
    SDL_RenderFlush(renderer_);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    // GL counts rows from the bottom; the copy flushes GL itself.
    for (const SDL_Rect& r : parts)
        copy_sub_buffer_(display_, drawable_, r.x, height - r.y - r.h, r.w, r.h);
}

// Asked of GLX through SDL (the GL renderer leaves its context current on this thread), so
// that no X11 header is needed here.
void Window::find_partial_present() {
    SDL_RendererInfo info;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || SDL_strcmp(info.name, "opengl") != 0 ||
        !driver || SDL_strcmp(driver, "x11") != 0 || !gl_rasterises_on_processor())
        return;
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using Extensions = const char* (*)(void*, int);
    const auto current_display =
        reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    const auto current_drawable =
        reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    const auto extensions =
        reinterpret_cast<Extensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    if (!current_display || !current_drawable || !extensions)
        return;
    display_ = current_display();
    drawable_ = current_drawable();
    // Screen 0: the game's window is on the display's only screen.
    const char* names = display_ && drawable_ ? extensions(display_, 0) : nullptr;
    if (!names || !SDL_strstr(names, "GLX_MESA_copy_sub_buffer"))
        return;
    copy_sub_buffer_ =
        reinterpret_cast<decltype(copy_sub_buffer_)>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
}

engine::Vec2 Window::window_to_logical(float x, float y) const {
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(renderer_, static_cast<int>(x), static_cast<int>(y), &lx, &ly);
    return {lx, ly};
}

} // namespace desktop
