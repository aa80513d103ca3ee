#include "backends/desktop/WindowLoop.hpp"

#include "backends/desktop/DesktopAppServices.hpp"
#include "engine/Game.hpp"
#include "engine/RunnableGame.hpp"
#include "platform/FilePictureSizes.hpp"
#include "platform/SimulatedAdNetworks.hpp"
#include "platform/SimulatedAdScreen.hpp"
#include "platform/SimulatedPrimaryAds.hpp"
#include "platform/SimulatedPushNotifications.hpp"

#include <cmath>
#include <optional>

#include <SDL.h>
#include <SDL_image.h>

namespace desktop {

namespace {

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The game's own font when it ships one, else the system's.
std::filesystem::path font_for(const std::filesystem::path& game_folder) {
    const auto bundled = game_folder / "fonts" / "DejaVuSans.ttf";
    std::error_code ec;
    return std::filesystem::exists(bundled, ec) ? bundled : std::filesystem::path(kSystemFont);
}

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
    case SDLK_AC_BACK:
        return engine::Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return engine::Key::Enter;
    case SDLK_SPACE:
        return engine::Key::Space;
    case SDLK_TAB:
        return engine::Key::Tab;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return engine::Key::Shift;
    case SDLK_h:
        return engine::Key::H;
    default:
        return std::nullopt;
    }
}

} // namespace

WindowLoop::SdlLibraries::SdlLibraries() {
    IMG_Init(IMG_INIT_PNG);
}

WindowLoop::SdlLibraries::~SdlLibraries() {
    IMG_Quit();
    SDL_Quit();
}

std::unique_ptr<WindowLoop> WindowLoop::open(const std::filesystem::path& game_folder,
                                             const std::filesystem::path& size_settings,
                                             std::string& error) {
    auto libraries = std::make_unique<SdlLibraries>();
    engine::Log opening;
    auto window = Window::open("Fernwick Lodge Escape", {1280, 720},
                               WindowSize::read(size_settings, opening), error);
    if (!window)
        return nullptr;
    std::unique_ptr<WindowLoop> loop(new WindowLoop(std::move(window), game_folder, size_settings));
    for (const engine::LogLine& line : opening.lines())
        loop->log_.write(line.level, line.text);
    loop->libraries_ = std::move(libraries);
    return loop;
}

WindowLoop::WindowLoop(std::unique_ptr<Window> window, const std::filesystem::path& game_folder,
                       std::filesystem::path size_settings)
    : window_(std::move(window)), pictures_(window_->renderer(), game_folder, log_),
      cursor_(pictures_), texts_(window_->renderer(), font_for(game_folder), log_),
      renderer_(window_->renderer(), pictures_, texts_, window_->frame_keeping()),
      ad_panel_(window_->renderer(), texts_), audio_(game_folder, log_),
      size_settings_(std::move(size_settings)) {}

WindowLoop::~WindowLoop() = default;

platform::Services WindowLoop::make_services(platform::PlatformKind platform,
                                             const std::filesystem::path& data_folder,
                                             const platform::AdSimulation& ads,
                                             bool panels_close_themselves) {
    platform::Services services;
    services.app = std::make_unique<DesktopAppServices>(platform, data_folder, log_);
    auto dialogs = std::make_unique<SdlDialogs>(window_->window(), log_);
    dialogs_ = dialogs.get();
    services.dialogs = std::move(dialogs);
    auto capture =
        std::make_unique<FrameCapture>(window_->renderer(), pictures_, data_folder, log_);
    capture_ = capture.get();
    services.screen_capture = std::move(capture);
    // The desktop has no notification service; the Android flows it plays schedule into this.
    services.push_notifications = std::make_unique<platform::SimulatedPushNotifications>();
    // Pointed at the scene's folder when the scene is loaded.
    services.picture_sizes = std::make_unique<platform::FilePictureSizes>();
    platform::add_simulated_ad_networks(services, platform, ads, panels_close_themselves);
    return services;
}

double WindowLoop::seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void WindowLoop::run(engine::RunnableGame& running) {
    engine::Game& game = running.game();
    pictures_.set_fetched(&game.pictures());
    fit_canvas(game);
    double last = seconds();
    while (running.running()) {
        const double now = seconds();
        running.advance(now - last);
        last = now;
        after_steps(game);
        wait_for_next_turn(game, now, running.seconds_to_next_step());
    }
    if (chosen_size_)
        WindowSize::write(size_settings_, *chosen_size_, log_);
}

// Sleeping out the time to the next step keeps an idle screen nearly free. Rounded up to whole
// milliseconds: rounded down, the loop would wake before the step is due and go round again,
// building the frame anew, until it is.
void WindowLoop::wait_for_next_turn(engine::Game& game, double turn_began, double to_next_step) {
    const double rest = pacing_.rest(to_next_step, seconds() - turn_began);
    if (rest <= 0)
        return;
    const int milliseconds = static_cast<int>(std::ceil(rest * 1000.0));
    if (!window_->waits_for_events()) {
        SDL_Delay(static_cast<Uint32>(milliseconds));
        return;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, milliseconds))
        handle(game, event);
}

void WindowLoop::after_steps(engine::Game& game) {
    fit_canvas(game);
    pump_events(game);
    audio_.sync(game);
    cursor_.update(game.cursor(), &game.pictures());
    const double now = seconds();
    draw_if_changed(game, now);
    capture_->answer_from_kept(now);
    dialogs_->show_pending();
}

// The renderer letterboxes the reference resolution into the window; the canvas then maps
// one unit to one of its pixels whatever the window's size.
void WindowLoop::fit_canvas(engine::Game& game) {
    engine::CanvasScaler& canvas = game.canvas();
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(window_->renderer(), &w, &h);
    const int rw = static_cast<int>(canvas.reference_resolution.x);
    const int rh = static_cast<int>(canvas.reference_resolution.y);
    if (w != rw || h != rh) {
        SDL_RenderSetLogicalSize(window_->renderer(), rw, rh);
        redraw_ = true;
    }
    canvas.screen_size = canvas.reference_resolution;
}

void WindowLoop::pump_events(engine::Game& game) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle(game, event);
}

void WindowLoop::handle(engine::Game& game, const SDL_Event& event) {
    pacing_.changed();
    engine::Input& input = game.input();
    const auto finger_at = [&](float x, float y) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_->window(), &w, &h);
        return window_->window_to_logical(x * static_cast<float>(w), y * static_cast<float>(h));
    };
    switch (event.type) {
    case SDL_QUIT:
        game.app().quit();
        break;
    // A reset renderer may have lost the back buffer's pixels: the kept frame is gone.
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        renderer_.forget_frame();
        redraw_ = true;
        break;
    case SDL_WINDOWEVENT:
        // Uncovered, the window shows what is left of the last frame sent to the screen.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            renderer_.forget_frame();
            redraw_ = true;
        }
        // Only the player's own resizing is a choice: the size the window opened at is not.
        if (event.window.event == SDL_WINDOWEVENT_RESIZED)
            chosen_size_ = PixelSize{event.window.data1, event.window.data2};
        handle_window(game, event);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            input.push_pointer_move(
                {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            break;
        if (ad_panel_takes(game, event, event.button.x, event.button.y))
            break;
        const engine::Vec2 at{static_cast<float>(event.button.x),
                              static_cast<float>(event.button.y)};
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
        if (const engine::Vec2 at = finger_at(event.tfinger.x, event.tfinger.y);
            ad_panel_takes(game, event, static_cast<int>(at.x), static_cast<int>(at.y)))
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
        if (!finger_down_ || event.tfinger.fingerId != finger_)
            break;
        finger_down_ = false;
        input.push_pointer_up(finger_at(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const auto key = key_for(event.key.keysym.sym);
        if (!key || event.key.repeat)
            break;
        // Every release reaches the game, so a key it saw go down never stays held there.
        if (event.type == SDL_KEYUP)
            input.push_key_up(*key);
        else if (!AdPanel::key(platform::simulated_ad_screen(game.services()), *key))
            input.push_key_down(*key);
        break;
    }
    default:
        break;
    }
}

void WindowLoop::handle_window(engine::Game& game, const SDL_Event& event) {
    redraw_ = true;
    platform::SimulatedPrimaryAds* ads = platform::simulated_primary_ads(game.services());
    if (!ads)
        return;
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        ads->report_app_state(platform::AppState::Background);
    else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        ads->report_app_state(platform::AppState::Foreground);
}

bool WindowLoop::ad_panel_takes(engine::Game& game, const SDL_Event& event, int x, int y) {
    platform::SimulatedAdScreen* screen = platform::simulated_ad_screen(game.services());
    // The press decides; its release must not reach the game either.
    if (event.type == SDL_MOUSEBUTTONUP || event.type == SDL_FINGERUP)
        return screen && screen->panel();
    return ad_panel_.click(screen, x, y, static_cast<int>(game.canvas().reference_resolution.x));
}

// The scene, with the advertisements over it.
void WindowLoop::draw_frame(engine::Game& game) {
    const platform::SimulatedAdScreen* screen = platform::simulated_ad_screen(game.services());
    const bool overlaid = screen && (screen->banner() || screen->panel());
    // Drawn over the back buffer, advertisements leave no scene there to keep.
    if (window_->frame_keeping() == FrameKeeping::BackBuffer && (overlaid || overlaid_))
        renderer_.forget_frame();
    overlaid_ = overlaid;
    renderer_.draw(game);
    const auto& reference = game.canvas().reference_resolution;
    ad_panel_.draw(screen, static_cast<int>(reference.x), static_cast<int>(reference.y));
}

// A frame kept in the back buffer goes to the screen where it changed, and the back buffer
// stays as it is for the next frame.
void WindowLoop::present() {
    SDL_Renderer* renderer = window_->renderer();
    if (window_->frame_keeping() != FrameKeeping::BackBuffer) {
        SDL_RenderPresent(renderer);
        return;
    }
    updated_.clear();
    // A whole frame is swapped in first (GL takes up a new size of the window with a swap),
    // which leaves the back buffer empty: the next draw is whole too, and kept.
    if (renderer_.redrew_whole() && !swapped_) {
        SDL_RenderPresent(renderer);
        renderer_.forget_frame();
        swapped_ = true;
        return;
    }
    swapped_ = false;
    if (renderer_.redrew_whole()) {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        updated_.push_back({0, 0, width, height});
        window_->present_parts(updated_);
        return;
    }
    SDL_Rect viewport;
    float sx = 1, sy = 1;
    SDL_RenderGetViewport(renderer, &viewport);
    SDL_RenderGetScale(renderer, &sx, &sy);
    // Canvas pixels to window pixels, rounded outwards.
    const auto from = [](int logical, float scale) {
        return static_cast<int>(std::floor(static_cast<float>(logical) * scale));
    };
    const auto to = [](int logical, float scale) {
        return static_cast<int>(std::ceil(static_cast<float>(logical) * scale));
    };
    for (const engine::PixelRect& r : renderer_.redrawn()) {
        const int x0 = from(viewport.x + r.x, sx), y0 = from(viewport.y + r.y, sy);
        const int x1 = to(viewport.x + r.x + r.w, sx), y1 = to(viewport.y + r.y + r.h, sy);
        updated_.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    window_->present_parts(updated_);
}

void WindowLoop::draw_if_changed(engine::Game& game, double now) {
    if (pictures_.catch_up())
        redraw_ = true;
    const std::uint64_t signature = renderer_.collect(game);
    if (signature != last_signature_) {
        last_signature_ = signature;
        capture_->scene_changed();
        redraw_ = true;
    }
    if (const std::uint64_t ads =
            AdPanel::signature(platform::simulated_ad_screen(game.services()));
        ads != ad_signature_) {
        ad_signature_ = ads;
        redraw_ = true;
    }
    const bool read_back = capture_->wants_read_back(now);
    // A raw image showing the capture keeps its picture name while the picture changes.
    if (capture_->generation() != shown_generation_)
        renderer_.forget_frame();
    if (!redraw_ && !read_back && capture_->generation() == shown_generation_) {
        pacing_.stayed_still();
        return;
    }
    draw_frame(game);
    shown_generation_ = capture_->generation();
    if (read_back)
        capture_->read_back(now); // before presenting: the back buffer is then undefined
    present();
    redraw_ = swapped_;
    ++frames_drawn_;
    pacing_.changed();
}

bool WindowLoop::write_screenshot(engine::Game& game, const std::filesystem::path& file) {
    renderer_.collect(game);
    draw_frame(game);
    SDL_Surface* frame = FrameCapture::read_frame(window_->renderer());
    const bool written = frame && IMG_SavePNG(frame, file.string().c_str()) == 0;
    if (!written)
        log_.error("the screenshot could not be written to " + file.string() + ": " +
                   SDL_GetError());
    if (frame)
        SDL_FreeSurface(frame);
    present();
    return written;
}

} // namespace desktop
