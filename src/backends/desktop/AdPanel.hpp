#pragma once

// The simulated advertisements as the window shows them: a full-screen panel over the game
// naming the network and the format, with its countdown and a close button, and the banner
// strip. While a panel is up it takes every click and every key pressed; the close button
// closes it (early, when its countdown is still running), and so do Enter, Space and Escape,
// so that a player on the keyboard is not left under it.

#include "engine/Input.hpp"

#include <cstdint>
#include <string>

struct SDL_Renderer;

namespace platform {
class SimulatedAdScreen;
}

namespace desktop {

class Texts;

class AdPanel {
  public:
    AdPanel(SDL_Renderer* renderer, Texts& texts);

    // Each call takes the game's ad screen, which may be null (a platform without
    // advertising): then nothing is drawn or taken.
    // Draws over the frame just drawn, in the renderer's logical size.
    void draw(const platform::SimulatedAdScreen* screen, int width, int height);
    // A press at a logical point: true when the panel took it.
    bool click(platform::SimulatedAdScreen* screen, int x, int y, int width);
    // A key pressed: true when the panel took it.
    static bool key(platform::SimulatedAdScreen* screen, engine::Key key);
    // Changes whenever what the panel shows changes (the countdown's whole seconds too).
    [[nodiscard]] static std::uint64_t signature(const platform::SimulatedAdScreen* screen);

  private:
    struct Box {
        int x, y, w, h;
        [[nodiscard]] bool contains(int px, int py) const {
            return px >= x && px < x + w && py >= y && py < y + h;
        }
    };
    [[nodiscard]] static Box close_button(int width);
    void fill(const Box& box, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    void text(const std::string& line, int size, int centre_x, int top, int wrap);

    SDL_Renderer* renderer_;
    Texts& texts_;
};

} // namespace desktop
