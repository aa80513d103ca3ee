#pragma once

// What the window does after every frame of the game: take the player's input, bring the
// sound in line, draw when the picture changed (an idle screen is not redrawn), answer screen
// captures, show the dialogs asked for, and keep to 60 frames a second.

#include "backends/desktop/FrameCapture.hpp"
#include "backends/desktop/Pictures.hpp"
#include "backends/desktop/SceneRenderer.hpp"
#include "backends/desktop/SdlAudio.hpp"
#include "backends/desktop/SdlDialogs.hpp"
#include "backends/desktop/Texts.hpp"
#include "backends/desktop/WindowSize.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

union SDL_Event;
struct SDL_Cursor;

namespace headless {
class Harness;
}

namespace desktop {

class Window;

class WindowRun {
  public:
    // Puts the window's dialogs and screen capture into the harness's game.
    WindowRun(headless::Harness& harness, Window& window, const std::filesystem::path& game_folder,
              const std::filesystem::path& data_folder);
    ~WindowRun();
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    void after_frame();
    // Fits the canvas to the renderer's letterboxed area; after loading and every frame.
    void fit_canvas();
    // Draws the scene as it is now and writes it as a PNG; false (logged) when it cannot.
    bool write_screenshot(const std::filesystem::path& file);

    [[nodiscard]] std::uint64_t frames_drawn() const { return frames_drawn_; }
    // The size the player last gave the window by resizing it; nothing when they did not.
    [[nodiscard]] std::optional<PixelSize> chosen_size() const { return chosen_size_; }

  private:
    void pump_events();
    void handle(const SDL_Event& event);
    void update_cursor();
    void draw_if_changed(double now);
    void keep_pace();
    [[nodiscard]] double seconds() const;

    headless::Harness& harness_;
    Window& window_;
    Pictures pictures_;
    Texts texts_;
    SceneRenderer renderer_;
    SdlAudio audio_;
    SdlDialogs* dialogs_;   // owned by the game's services
    FrameCapture* capture_; // owned by the game's services
    std::uint64_t last_signature_ = 0;
    unsigned shown_generation_ = 0;
    bool redraw_ = true;
    std::uint64_t frames_drawn_ = 0;
    std::uint64_t frame_began_ = 0;
    bool finger_down_ = false;
    long long finger_ = 0;
    std::string cursor_picture_;
    SDL_Cursor* cursor_ = nullptr;
    std::optional<PixelSize> chosen_size_;
};

} // namespace desktop
