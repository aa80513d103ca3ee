#pragma once

// The game in a window: SDL and its image loader, the window, what draws the game's draw
// list, the mixer, native message boxes and screen captures. It makes the game's desktop
// services before the game exists, then runs a thin loop: each turn the game is told how much
// display time passed, then the window takes the player's input, brings the sound in line,
// draws when the picture changed (an idle screen is not redrawn), answers screen captures,
// shows the dialogs asked for and sleeps until the next step is due or the player's input
// comes. Once the picture has stayed still for half a second it sleeps until three steps are
// due and runs them together: the game's time is the same, only looked at less often. Under a
// mobile platform kind it shows the simulated advertisements over the game (a panel takes
// every click), and tells the ad network when the window loses and regains the focus: the
// app going to the background and coming back.

#include "backends/desktop/AdPanel.hpp"
#include "backends/desktop/FrameCapture.hpp"
#include "backends/desktop/Pictures.hpp"
#include "backends/desktop/SceneRenderer.hpp"
#include "backends/desktop/SdlAudio.hpp"
#include "backends/desktop/SdlDialogs.hpp"
#include "backends/desktop/Texts.hpp"
#include "backends/desktop/TurnPacing.hpp"
#include "backends/desktop/Window.hpp"
#include "backends/desktop/WindowCursor.hpp"
#include "backends/desktop/WindowSize.hpp"
#include "engine/Log.hpp"
#include "platform/AdSimulation.hpp"
#include "platform/PlatformKind.hpp"
#include "platform/Services.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Rect;

namespace engine {
class Game;
class RunnableGame;
} // namespace engine

namespace desktop {

class WindowLoop {
  public:
    // Opens the window on the game's files (pictures, fonts, sounds below `game_folder`), at
    // the size kept in `size_settings` when it still fits the display (see WindowSize); null,
    // with the reason in `error`, when no window can be opened.
    [[nodiscard]] static std::unique_ptr<WindowLoop>
    open(const std::filesystem::path& game_folder, const std::filesystem::path& size_settings,
         std::string& error);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // The log the window's drawing, sound and dialogs write to; the game is to write to it
    // too. It outlives every game the window runs.
    [[nodiscard]] engine::Log& log() { return log_; }
    // The desktop's services for one game: the application services (the system browser,
    // quitting), message boxes, captures of the window's frames into `data_folder`, and on
    // the mobile platforms the simulated ad networks behaving as `ads` says, whose panels
    // the player closes unless `panels_close_themselves`.
    // Made once, before the game; the game owns them and ends before the window.
    [[nodiscard]] platform::Services make_services(platform::PlatformKind platform,
                                                   const std::filesystem::path& data_folder,
                                                   const platform::AdSimulation& ads = {},
                                                   bool panels_close_themselves = false);

    // Runs turns until the game stops running, then keeps the size the player gave the window
    // (when they resized it) for the next start. Needs the services made above.
    void run(engine::RunnableGame& game);
    // Draws the scene as it is now and writes it as a PNG; false (logged) when it cannot.
    bool write_screenshot(engine::Game& game, const std::filesystem::path& file);

    [[nodiscard]] std::uint64_t frames_drawn() const { return frames_drawn_; }

  private:
    struct SdlLibraries {
        SdlLibraries();
        ~SdlLibraries();
    };

    WindowLoop(std::unique_ptr<Window> window, const std::filesystem::path& game_folder,
               std::filesystem::path size_settings);

    void wait_for_next_turn(engine::Game& game, double turn_began, double to_next_step);
    void after_steps(engine::Game& game);
    void fit_canvas(engine::Game& game);
    void pump_events(engine::Game& game);
    void handle(engine::Game& game, const SDL_Event& event);
    void handle_window(engine::Game& game, const SDL_Event& event);
    // A press or release at a logical point: the advertisement panel's when one is up.
    [[nodiscard]] bool ad_panel_takes(engine::Game& game, const SDL_Event& event, int x, int y);
    void draw_frame(engine::Game& game);
    void present();
    void draw_if_changed(engine::Game& game, double now);
    [[nodiscard]] static double seconds();

    std::unique_ptr<SdlLibraries> libraries_;
    engine::Log log_;
    std::unique_ptr<Window> window_;
    Pictures pictures_;
    WindowCursor cursor_;
    Texts texts_;
    SceneRenderer renderer_;
    AdPanel ad_panel_;
    std::uint64_t ad_signature_ = 0;
    bool overlaid_ = false; // advertisements were drawn over the last frame
    bool swapped_ = false;  // the last frame went to the screen by a swap
    std::vector<SDL_Rect> updated_;
    SdlAudio audio_;
    SdlDialogs* dialogs_ = nullptr;   // owned by the game's services
    FrameCapture* capture_ = nullptr; // owned by the game's services
    std::uint64_t last_signature_ = 0;
    unsigned shown_generation_ = 0;
    bool redraw_ = true;
    std::uint64_t frames_drawn_ = 0;
    TurnPacing pacing_;
    bool finger_down_ = false;
    long long finger_ = 0;
    std::filesystem::path size_settings_;
    std::optional<PixelSize> chosen_size_; // the player's own resizing only
};

} // namespace desktop
