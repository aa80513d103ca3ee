/*
 * Connects the game to a browser page through small JavaScript calls. The browser calls turn,
 * which leads to frame: it advances the game by the elapsed time, sets the resolution, passes on
 * input, then updates sound, cursor and picture. Input is pumped after the advance, so the game
 * steps on it in the next frame. make_services also keeps a plain pointer to the screen capture,
 * which frame notifies after drawing.
 */
#include "backends/web/BrowserLoop.hpp"

#include "backends/web/WebAppServices.hpp"
#include "engine/Game.hpp"
#include "engine/RunnableGame.hpp"
#include "platform/FilePictureSizes.hpp"
#include "platform/SimulatedPushNotifications.hpp"

#include <array>
#include <emscripten/emscripten.h>

// clang-format off
EM_JS(int, fw_next_event, (float* values), { return Module.fw.nextEvent(values); });
EM_JS(int, fw_take_changed, (), { return Module.fw.takeChanged() ? 1 : 0; });
EM_JS(double, fw_speed, (), { return Module.fw.speed; });
EM_JS(void, fw_set_resolution, (int width, int height), {
    Module.fw.setResolution(width, height);
});
EM_JS(void, fw_set_cursor, (const char* picture, int x, int y), {
    Module.fw.setCursor(UTF8ToString(picture), x, y);
});
// clang-format on

namespace web {

namespace {

// The page's event types (runtime.js).
enum PageEvent { kMove = 0, kDown = 1, kUp = 2, kKeyDown = 3, kKeyUp = 4 };

// One handler for the whole page, kept outside any loop because the exported C function below has
// no loop object to ask. It is created on first use.
std::function<void(const std::string&)>& domain_handler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

} // namespace

} // namespace web

// No C++ code calls this, so KEEPALIVE is what stops the linker from dropping it. A call with no
// handler set or a null domain is ignored.
extern "C" EMSCRIPTEN_KEEPALIVE void zintra_call(const char* domain) {
    if (auto& handler = web::domain_handler(); handler && domain)
        handler(domain);
}

namespace web {

void BrowserLoop::on_domain(std::function<void(const std::string&)> handler) {
    domain_handler() = std::move(handler);
}

platform::Services BrowserLoop::make_services(const std::filesystem::path& data_folder) {
    platform::Services services;
    services.app = std::make_unique<WebAppServices>(data_folder, log_);
    auto capture = std::make_unique<WebScreenCapture>(data_folder, log_);
    // Taken before the move, which leaves the local pointer empty. It stays valid only while the
    // services given to the game live.
    capture_ = capture.get();
    services.screen_capture = std::move(capture);
    services.push_notifications = std::make_unique<platform::SimulatedPushNotifications>();
    // Pointed at the scene's folder when the scene is loaded.
    services.picture_sizes = std::make_unique<platform::FilePictureSizes>();
    return services;
}

void BrowserLoop::run(engine::RunnableGame& running, std::function<void()> ended) {
    running_ = &running;
    ended_ = std::move(ended);
    // In seconds. Starting the count here keeps the first frame from being charged with the time
    // since the page opened.
    last_ = emscripten_get_now() / 1000.0;
    // The browser's own frame rate; the game's clock turns it into fixed steps.
    emscripten_set_main_loop_arg(&BrowserLoop::turn, this, 0, 0);
}

void BrowserLoop::turn(void* loop) {
    static_cast<BrowserLoop*>(loop)->frame();
}

void BrowserLoop::frame() {
    engine::RunnableGame& running = *running_;
    if (!running.running()) {
        // Cancelled before the callback, so no further frame touches the game once the end has
        // been announced.
        emscripten_cancel_main_loop();
        if (ended_)
            ended_();
        return;
    }
    const double now = emscripten_get_now() / 1000.0;
    // With frames 0.016 s apart and a speed of 2, the game is advanced by 0.032 s.
    running.advance((now - last_) * fw_speed());
    last_ = now;
    engine::Game& game = running.game();
    const engine::Vec2 reference = game.canvas().reference_resolution;
    fw_set_resolution(static_cast<int>(reference.x), static_cast<int>(reference.y));
    // The screen takes the reference size, so world_to_screen yields coordinates in the units of
    // the resolution just set. This has to precede the drawing, which uses that conversion.
    game.canvas().screen_size = reference;
    pump_events(game);
    audio_.sync(game);
    update_cursor(game);
    const bool scene_changed = draw_if_changed(game);
    if (capture_)
        capture_->after_frame(scene_changed, now);
}

void BrowserLoop::pump_events(engine::Game& game) {
    engine::Input& input = game.input();
    std::array<float, 2> values{};
    // A negative type means the page has no more events. The same two floats are overwritten by
    // each event.
    for (int type = fw_next_event(values.data()); type >= 0; type = fw_next_event(values.data())) {
        const engine::Vec2 at{values[0], values[1]};
        // For key events the first float holds the key's number; for pointer events this value is
        // computed but not used.
        const auto key = static_cast<engine::Key>(static_cast<int>(values[0]));
        switch (type) {
        case kMove:
            input.push_pointer_move(at);
            break;
        case kDown:
            // The move comes first so that the pointer is already on the point when the press
            // arrives.
            input.push_pointer_move(at);
            input.push_pointer_down(at);
            break;
        case kUp:
            input.push_pointer_move(at);
            input.push_pointer_up(at);
            break;
        case kKeyDown:
            input.push_key_down(key);
            break;
        case kKeyUp:
            input.push_key_up(key);
            break;
        default:
            break;
        }
    }
}

void BrowserLoop::update_cursor(engine::Game& game) {
    const engine::Cursor& wanted = game.cursor();
    if (wanted.picture == cursor_picture_)
        return;
    cursor_picture_ = wanted.picture;
    fw_set_cursor(wanted.picture.c_str(), static_cast<int>(wanted.hot_spot.x),
                  static_cast<int>(wanted.hot_spot.y));
}

// A frame is drawn when the draw list's signature changed, or the page changed what it shows
// (a picture arrived, the page was resized, the font loaded).
bool BrowserLoop::draw_if_changed(engine::Game& game) {
    const std::uint64_t signature = renderer_.collect(game);
    // The second test makes the first frame count as changed even if its signature happens to
    // equal the initial 0.
    const bool scene_changed = signature != last_signature_ || frames_drawn_ == 0;
    // Asked on every frame and stored, because calling it inside the test below would skip it
    // whenever the scene had changed.
    const bool page_changed = fw_take_changed() != 0;
    if (!scene_changed && !page_changed)
        return false;
    last_signature_ = signature;
    renderer_.draw(game);
    ++frames_drawn_;
    // Reports the scene only: a redraw caused by the page alone returns false, and the screen
    // capture is told so.
    return scene_changed;
}

} // namespace web
