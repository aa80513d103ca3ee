#pragma once

// Draws the engine's draw list on the page's canvas, as the desktop's renderer draws it with
// SDL: sprites (colour, alpha, rotation, scale, masks), text labels, user-interface images
// with their fill (left to right, bottom to top, or the radial wipe), raw images, line
// strips and particle bursts. The browser loads each picture the first time it is drawn; a
// part whose picture is still on its way is left out, and the frame is drawn again once it
// arrives. As on the desktop, `collect` builds the frame's list and returns its signature,
// `draw` draws what was gathered.

#include "engine/DrawGeometry.hpp"
#include "engine/DrawList.hpp"
#include "engine/Math.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Game;
} // namespace engine

namespace web {

class CanvasRenderer {
  public:
    // Builds the draw list of the game's scene as it is now; returns its signature.
    std::uint64_t collect(engine::Game& game);
    // Draws the gathered list on a cleared canvas.
    void draw(engine::Game& game);

    // Six floats mapping a part's local units to canvas units, then its mask's clip
    // rectangle in canvas units (x, y, width, height; a negative width: no clip).
    using Frame = std::array<float, 10>;

  private:
    using Item = engine::DrawItem;

    void draw_item(const Item& item);
    void draw_sprite(const Item& item);
    void draw_text(const Item& item);
    void draw_image(const Item& item);
    void draw_line(const Item& item);
    void draw_particles(const Item& item);
    // The picture over the part's rectangle, clipped to `corners_` when it holds a polygon.
    void draw_rect(const std::string& picture, const Frame& frame, engine::Vec2 size,
                   engine::Color color);
    [[nodiscard]] Frame frame_of(const engine::Affine& world,
                                 const engine::DrawMask* mask = nullptr) const;
    void show_fetched(const std::string& picture);

    engine::Game* game_ = nullptr;
    engine::DrawList list_;
    // Reused for every shape, so drawing a frame allocates nothing once warm.
    std::vector<engine::MeshCorner> corners_; // a clip polygon or a line's triangles
    std::vector<int> indices_;
    std::vector<engine::Particle> particles_;
};

} // namespace web
