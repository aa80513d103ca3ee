#pragma once

// Draws the engine's draw list with SDL: sprites (colour, rotation, scale, masks), text
// labels, user-interface images with their fill, raw images, line strips and particle bursts.
// Drawing is split in two so the window can skip frames that would look the same: `collect`
// builds this frame's draw list and returns its signature, `draw` draws what was gathered.

#include "engine/DrawGeometry.hpp"
#include "engine/DrawList.hpp"
#include "engine/Math.hpp"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {
class Game;
} // namespace engine

namespace desktop {

class Pictures;
class Texts;

class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, Pictures& pictures, Texts& texts);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Builds the draw list of the game's scene as it is now; returns its signature.
    std::uint64_t collect(engine::Game& game);
    // Draws the gathered list on a cleared frame (the caller presents it).
    void draw(engine::Game& game);
    [[nodiscard]] const engine::DrawList& draw_list() const { return list_; }

  private:
    using Item = engine::DrawItem;
    using Corner = engine::MeshCorner;

    void draw_item(const Item& item);
    void draw_sprite(const Item& item);
    void draw_text(const Item& item);
    void draw_image(const Item& item);
    void draw_raw(const Item& item);
    void draw_line(const Item& item);
    void draw_particles(const Item& item);
    void draw_rect(SDL_Texture* texture, const engine::Affine& world, engine::Vec2 size,
                   engine::Color color);
    void draw_polygon(SDL_Texture* texture, const engine::Affine& world,
                      const std::vector<Corner>& corners, engine::Color color);
    [[nodiscard]] SDL_Texture* picture_or_white(const std::string& picture);
    void clip_to_mask(const Item& item);

    SDL_Renderer* renderer_;
    Pictures& pictures_;
    Texts& texts_;
    engine::Game* game_ = nullptr;
    engine::DrawList list_;
    // Reused for every polygon and line, so drawing a frame allocates nothing once warm.
    std::vector<Corner> corners_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<engine::Particle> particles_;
};

} // namespace desktop
