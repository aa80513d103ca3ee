#pragma once

// The game in a browser page: it makes the game's web services before the game exists, then
// runs a thin loop on the browser's animation frames. Each frame the game is told how much
// display time passed (times the page's speed, 1 unless a test asks for a faster run; the
// game's clock still steps it in fixed steps, at most a few a frame), then the loop takes the
// player's pointer and key events from the page, brings the sound in line, sets the cursor and
// draws when the picture changed (an idle screen is not redrawn). The page's side lives in
// runtime.js.

#include "backends/web/CanvasRenderer.hpp"
#include "backends/web/WebAudio.hpp"
#include "backends/web/WebScreenCapture.hpp"
#include "engine/Log.hpp"
#include "platform/Services.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {
class Game;
class RunnableGame;
} // namespace engine

namespace web {

class BrowserLoop {
  public:
    // Draws on the canvas the host page attached (Module.fw.attach, runtime.js).
    BrowserLoop() = default;
    BrowserLoop(const BrowserLoop&) = delete;
    BrowserLoop& operator=(const BrowserLoop&) = delete;

    // The log the page's drawing and sound write to; the game is to write to it too.
    [[nodiscard]] engine::Log& log() { return log_; }
    // The browser's services for one game: the page's application services, captures of the
    // canvas into `data_folder`, notifications for the Android flows to schedule into, and
    // picture sizes read from the game folder as the page put it in the file system. No
    // native dialogs and no ad networks of the game's own: the page provides the advertising.
    [[nodiscard]] platform::Services make_services(const std::filesystem::path& data_folder);

    // Runs the game from the browser's frames and returns at once; when the game stops
    // running the frames stop and `ended` runs. The game and this loop must outlive that.
    void run(engine::RunnableGame& game, std::function<void()> ended);

    [[nodiscard]] std::uint64_t frames_drawn() const { return frames_drawn_; }

    // What runs when the host page tells the game the domain it is served from (the page
    // calls the exported zintra_call); replaces the one before.
    static void on_domain(std::function<void(const std::string& domain)> handler);

  private:
    static void turn(void* loop);
    void frame();
    void pump_events(engine::Game& game);
    void update_cursor(engine::Game& game);
    // Draws when the picture changed; whether the scene itself looks different.
    bool draw_if_changed(engine::Game& game);

    engine::Log log_;
    CanvasRenderer renderer_;
    WebAudio audio_;
    WebScreenCapture* capture_ = nullptr; // owned by the game's services
    engine::RunnableGame* running_ = nullptr;
    std::function<void()> ended_;
    double last_ = 0;
    std::uint64_t last_signature_ = 0;
    std::uint64_t frames_drawn_ = 0;
    std::string cursor_picture_;
};

} // namespace web
