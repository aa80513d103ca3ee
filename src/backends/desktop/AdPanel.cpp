/*
 * Paints the state of the ad screen it is given and turns clicks and keys into closing the panel,
 * keeping no advertisement state of its own. draw and click both place the button through
 * close_button, so they need the same width for the visible X and the clickable area to agree.
 * signature packs that state into one number for comparison.
 */
#include "backends/desktop/AdPanel.hpp"

#include "backends/desktop/Texts.hpp"
#include "platform/SimulatedAdScreen.hpp"

#include <cmath>
#include <string>

#include <SDL.h>

namespace desktop {

AdPanel::AdPanel(SDL_Renderer* renderer, Texts& texts) : renderer_(renderer), texts_(texts) {}

// Measured from the right edge: at a width of 1920 the button covers x 1800 to 1879 and y 40 to
// 119.
AdPanel::Box AdPanel::close_button(int width) {
    return {width - 120, 40, 80, 80};
}

void AdPanel::fill(const Box& box, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    const SDL_Rect rect{box.x, box.y, box.w, box.h};
    SDL_RenderFillRect(renderer_, &rect);
}

void AdPanel::text(const std::string& line, int size, int centre_x, int top, int wrap) {
    const Texts::Rendered rendered = texts_.get(line, size, wrap);
    if (!rendered.texture)
        return;
    // The line is centred on centre_x but hangs down from top: 300 wide around 960, it starts at
    // 810.
    const SDL_Rect rect{centre_x - rendered.width / 2, top, rendered.width, rendered.height};
    SDL_RenderCopy(renderer_, rendered.texture, nullptr, &rect);
}

void AdPanel::draw(const platform::SimulatedAdScreen* screen, int width, int height) {
    if (!screen)
        return;
    if (const auto& banner = screen->banner()) {
        const Box strip{banner->x, banner->y, banner->width * 2, banner->height * 2};
        fill(strip, 40, 90, 160, 235);
        text(banner->network + " banner", 28, strip.x + strip.w / 2, strip.y + 30, strip.w);
    }
    const auto& panel = screen->panel();
    if (!panel)
        return;
    // Drawn after the banner, so the nearly opaque backdrop covers it.
    fill({0, 0, width, height}, 15, 20, 30, 240);
    text(panel->network, 44, width / 2, height / 3 - 60, width - 200);
    text(panel->format + " advertisement", 64, width / 2, height / 3, width - 200);
    // Rounded up, so 0.2 seconds still reads as 1 s left and the closing text appears only once
    // the countdown has reached zero.
    const int seconds = static_cast<int>(std::ceil(panel->countdown));
    const std::string status = seconds > 0
                                   ? std::to_string(seconds) + " s left" +
                                         (panel->rewarded ? ": closing now gives no reward" : "")
                                   : std::string(panel->rewarded ? "Reward earned: close to go back"
                                                                 : "Close to go back to the game");
    text(status, 40, width / 2, height / 2 + 40, width - 200);
    const Box close = close_button(width);
    fill(close, 200, 200, 200, 255);
    text("X", 56, close.x + close.w / 2, close.y + 6, close.w);
}

bool AdPanel::click(platform::SimulatedAdScreen* screen, int x, int y, int width) {
    if (!screen || !screen->panel())
        return false;
    if (close_button(width).contains(x, y))
        screen->close();
    // A press beside the button is taken too, so it does not reach the game underneath.
    return true;
}

bool AdPanel::key(platform::SimulatedAdScreen* screen, engine::Key key) {
    if (!screen || !screen->panel())
        return false;
    if (key == engine::Key::Enter || key == engine::Key::Space || key == engine::Key::Escape)
        screen->close();
    return true;
}

std::uint64_t AdPanel::signature(const platform::SimulatedAdScreen* screen) {
    if (!screen)
        return 0;
    std::uint64_t s = screen->banner() ? 1 : 0;
    // The id sits from bit 32 up, the whole seconds from bit 1, and the banner in bit 0. The added
    // 2 tells a panel with id 0 and no time left from no panel. With a banner, id 3 and 4.2
    // seconds, the low part is 1 + 10 + 2 = 13.
    if (const auto& panel = screen->panel())
        s += (static_cast<std::uint64_t>(panel->id) << 32) +
             (static_cast<std::uint64_t>(std::ceil(panel->countdown)) << 1) + 2;
    return s;
}

} // namespace desktop
