/*
 * Ties a running game to an SDL window: the constructor hands the game its dialogs, screen capture
 * and address opener, and the destructor takes them back. Between the two, after_frame is called
 * once per game frame and passes SDL events into the game's input, then its sound, cursor and
 * scene out to the player. Redrawing hangs on shared state: the redraw flag, the signature of the
 * last scene and the capture's generation. The harness, its game and the window must outlive this
 * object, which keeps references to them.
 */
#include "backends/desktop/WindowRun.hpp"

#include "backends/desktop/Window.hpp"
#include "backends/headless/Harness.hpp"

#include <algorithm>
#include <optional>

#include <SDL.h>
#include <SDL_image.h>

namespace desktop {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The game's own font when it ships one, else the system's.
std::filesystem::path font_for(const std::filesystem::path& game_folder) {
    // The error code overload keeps a failed lookup from throwing; such a failure counts as no
    // bundled font.
    const auto bundled = game_folder / "fonts" / "DejaVuSans.ttf";
    std::error_code ec;
    return std::filesystem::exists(bundled, ec) ? bundled : std::filesystem::path(kSystemFont);
}

// Several SDL keys may give one game key, as both Enter keys do. A key without a counterpart gives
// nothing, and the caller drops it.
std::optional<engine::Key> key_for(SDL_Keycode code) {
    switch (code) {
    case SDLK_LEFT:
        return engine::Key::Left;
    case SDLK_RIGHT:
        return engine::Key::Right;
    case SDLK_UP:
        return engine::Key::Up;
    case SDLK_DOWN:
        return engine::Key::Down;
    case SDLK_ESCAPE:
    // Android's back button arrives as this key, so it acts as Escape.
    case SDLK_AC_BACK:
        return engine::Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return engine::Key::Enter;
    case SDLK_SPACE:
        return engine::Key::Space;
    default:
        return std::nullopt;
    }
}

} // namespace

// The harness must already hold its game, since the services are put into it here. Pictures and
// texts are built before the renderer that refers to them, so the order of the members matters.
WindowRun::WindowRun(headless::Harness& harness, Window& window,
                     const std::filesystem::path& game_folder,
                     const std::filesystem::path& data_folder)
    : harness_(harness), window_(window), pictures_(window.renderer(), game_folder, harness.log()),
      texts_(window.renderer(), font_for(game_folder), harness.log()),
      renderer_(window.renderer(), pictures_, texts_), audio_(game_folder, harness.log()) {
    pictures_.set_fetched(&harness.game().pictures());
    platform::Services& services = harness.game().services();
    auto dialogs = std::make_unique<SdlDialogs>(window.window(), harness.log());
    // The plain pointer is taken before ownership moves to the services; it stays good only while
    // the services keep this object.
    dialogs_ = dialogs.get();
    services.dialogs = std::move(dialogs);
    auto capture =
        std::make_unique<FrameCapture>(window.renderer(), pictures_, data_folder, harness.log());
    capture_ = capture.get();
    services.screen_capture = std::move(capture);
    // Only web addresses reach the system browser: feeds and scene data name them, and any
    // other scheme could start a program.
    harness.app().url_opener = [&log = harness.log()](const std::string& url) {
        if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
            log.warning("not opening \"" + url + "\": only http and https addresses open");
            return;
        }
        if (SDL_OpenURL(url.c_str()) != 0)
            log.warning("could not open " + url + ": " + SDL_GetError());
    };
    frame_began_ = SDL_GetPerformanceCounter();
}

WindowRun::~WindowRun() {
    // The capture and the dialogs hold textures and the window: they go before them.
    platform::Services& services = harness_.game().services();
    services.screen_capture.reset();
    services.dialogs.reset();
    // The opener holds a reference to the harness's log and must not stay behind in the
    // application.
    harness_.app().url_opener = nullptr;
    // The default cursor is put back first, so the one freed next is no longer on show.
    SDL_SetCursor(SDL_GetDefaultCursor());
    if (cursor_)
        SDL_FreeCursor(cursor_);
}

// The counter starts at an arbitrary point, so only differences between two results mean anything.
double WindowRun::seconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The canvas is fitted before events are read, so pointer positions are taken against the current
// logical size. Drawing comes before the capture answers, because a read back made while drawing
// can supply the frame it answers from. Pacing is last, so that its sleep accounts for all the
// work above.
void WindowRun::after_frame() {
    fit_canvas();
    pump_events();
    audio_.sync(harness_.game());
    update_cursor();
    const double now = seconds();
    draw_if_changed(now);
    capture_->answer_from_kept(now);
    dialogs_->show_pending();
    keep_pace();
}

// The renderer letterboxes the reference resolution into the window; the canvas then maps
// one unit to one of its pixels whatever the window's size.
void WindowRun::fit_canvas() {
    engine::CanvasScaler& canvas = harness_.game().canvas();
    int w = 0, h = 0;
    // Both sides are 0 until a logical size has been set, so the first call sets it and asks for a
    // redraw.
    SDL_RenderGetLogicalSize(window_.renderer(), &w, &h);
    const int rw = static_cast<int>(canvas.reference_resolution.x);
    const int rh = static_cast<int>(canvas.reference_resolution.y);
    if (w != rw || h != rh) {
        SDL_RenderSetLogicalSize(window_.renderer(), rw, rh);
        redraw_ = true;
    }
    canvas.screen_size = canvas.reference_resolution;
}

void WindowRun::pump_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle(event);
}

void WindowRun::handle(const SDL_Event& event) {
    engine::Input& input = harness_.game().input();
    const auto finger_at = [&](float x, float y) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_.window(), &w, &h);
        return window_.window_to_logical(x * static_cast<float>(w), y * static_cast<float>(h));
    };
    switch (event.type) {
    case SDL_QUIT:
        harness_.app().quit();
        break;
    case SDL_WINDOWEVENT:
        // Any window event, such as being uncovered or resized, may leave stale contents on screen
        // although the scene's signature is unchanged.
        redraw_ = true;
        break;
    case SDL_MOUSEMOTION:
        // SDL also turns touches into mouse events; they are skipped here and below, since the
        // finger cases already handle them and a tap would count twice.
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            input.push_pointer_move(
                {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            break;
        const engine::Vec2 at{static_cast<float>(event.button.x),
                              static_cast<float>(event.button.y)};
        // The move goes first, so the pointer is already at the spot when the press or release
        // arrives.
        input.push_pointer_move(at);
        if (event.type == SDL_MOUSEBUTTONDOWN)
            input.push_pointer_down(at);
        else
            input.push_pointer_up(at);
        break;
    }
    // The first finger down is the pointer until it lifts; other fingers are ignored.
    case SDL_FINGERDOWN:
        if (finger_down_)
            break;
        finger_down_ = true;
        finger_ = event.tfinger.fingerId;
        input.push_pointer_move(finger_at(event.tfinger.x, event.tfinger.y));
        input.push_pointer_down(finger_at(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        if (finger_down_ && event.tfinger.fingerId == finger_)
            input.push_pointer_move(finger_at(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERUP:
        // Only the finger that went down first can release the pointer. Another finger still
        // resting on the screen does not take over; the next one to touch does.
        if (!finger_down_ || event.tfinger.fingerId != finger_)
            break;
        finger_down_ = false;
        input.push_pointer_up(finger_at(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const auto key = key_for(event.key.keysym.sym);
        // Repeats of a held key are dropped, so the game gets one press and one release however
        // long it is held.
        if (!key || event.key.repeat)
            break;
        if (event.type == SDL_KEYDOWN)
            input.push_key_down(*key);
        else
            input.push_key_up(*key);
        break;
    }
    default:
        break;
    }
}

void WindowRun::update_cursor() {
    const engine::Cursor& wanted = harness_.game().cursor();
    if (wanted.picture == cursor_picture_)
        return;
    // Remembered before loading, so a picture that fails to load leaves the default cursor and is
    // not tried again every frame.
    cursor_picture_ = wanted.picture;
    SDL_Cursor* next = nullptr;
    if (!wanted.picture.empty())
        if (SDL_Surface* image = pictures_.load_surface(wanted.picture)) {
            // SDL needs the hot spot inside the image: for a picture 32 wide, an x of 40 becomes
            // 31.
            const int x = std::clamp(static_cast<int>(wanted.hot_spot.x), 0, image->w - 1);
            const int y = std::clamp(static_cast<int>(wanted.hot_spot.y), 0, image->h - 1);
            next = SDL_CreateColorCursor(image, x, y);
            SDL_FreeSurface(image);
        }
    // The new cursor is set before the old one is freed, so the cursor in use is never the freed
    // one.
    SDL_SetCursor(next ? next : SDL_GetDefaultCursor());
    if (cursor_)
        SDL_FreeCursor(cursor_);
    cursor_ = next;
}

// Collecting runs every frame, as its signature is what shows a change; the drawing itself is
// skipped when nothing asks for it.
void WindowRun::draw_if_changed(double now) {
    const std::uint64_t signature = renderer_.collect(harness_.game());
    if (signature != last_signature_) {
        last_signature_ = signature;
        capture_->scene_changed();
        redraw_ = true;
    }
    const bool read_back = capture_->wants_read_back(now);
    // A read back forces a draw even of an unchanged scene, since it needs a freshly drawn back
    // buffer.
    if (!redraw_ && !read_back && capture_->generation() == shown_generation_)
        return;
    renderer_.draw(harness_.game());
    shown_generation_ = capture_->generation();
    if (read_back)
        capture_->read_back(now); // before presenting: the back buffer is then undefined
    SDL_RenderPresent(window_.renderer());
    redraw_ = false;
    ++frames_drawn_;
}

// Sleeps out the rest of the frame, so an idle screen costs next to nothing.
void WindowRun::keep_pace() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // Measured from the end of the previous call, so the game's own step between calls counts too.
    const double spent =
        static_cast<double>(SDL_GetPerformanceCounter() - frame_began_) / frequency;
    // The delay is cut to whole milliseconds: after 5 ms of work, the 11.67 left become 11. A
    // frame that overran does not sleep, and the lost time is not made up later, because the start
    // is reset below.
    if (spent < kFrameSeconds)
        SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
    frame_began_ = SDL_GetPerformanceCounter();
}

// Draws regardless of changes. The signature from collecting is not kept, so the next after_frame
// still compares against the last frame it drew itself.
bool WindowRun::write_screenshot(const std::filesystem::path& file) {
    renderer_.collect(harness_.game());
    renderer_.draw(harness_.game());
    // Read before presenting, while the back buffer still holds the drawn frame. A null frame
    // skips the saving and ends in the logged failure.
    SDL_Surface* frame = FrameCapture::read_frame(window_.renderer());
    const bool written = frame && IMG_SavePNG(frame, file.string().c_str()) == 0;
    if (!written)
        harness_.log().error("the screenshot could not be written to " + file.string() + ": " +
                             SDL_GetError());
    if (frame)
        SDL_FreeSurface(frame);
    SDL_RenderPresent(window_.renderer());
    return written;
}

} // namespace desktop
