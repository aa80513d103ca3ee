#pragma once

// Draws every render part of the scene: sprites (colour, rotation, scale, sorting orders,
// masks), text labels, user-interface images with their fill, raw images, line strips and
// particle bursts. Drawing is split in two so the window can skip frames that would look the
// same: `collect` gathers this frame's parts and a signature of how they look, `draw` draws
// what was gathered.

#include "engine/Math.hpp"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {
class Game;
class Node;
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

    // Gathers the shown parts in drawing order; returns a signature of the picture they make.
    std::uint64_t collect(engine::Game& game);
    // Draws the gathered parts on a cleared frame (the caller presents it).
    void draw(engine::Game& game);

  private:
    enum class Kind { Sprite, Text, Image, Raw, Line, Particles };
    struct Item {
        Kind kind;
        const engine::Node* node;
        engine::Affine world;
        int order;
        float z;
        int index;
    };
    struct Mask {
        int back_order, front_order;
        float min_x, min_y, max_x, max_y; // canvas pixels
    };
    struct Corner {
        engine::Vec2 local;
        engine::Vec2 uv;
    };

    void visit(const engine::Node& node, const engine::Affine& parent, int parent_order,
               int& index);
    void add_mask(const engine::Node& node, const engine::Affine& world);
    void hash_item(const Item& item);

    void draw_item(const Item& item);
    void draw_sprite(const Item& item);
    void draw_text(const Item& item);
    void draw_image(const Item& item);
    void draw_raw(const Item& item);
    void draw_line(const Item& item);
    void draw_particles(const Item& item);
    void draw_rect(SDL_Texture* texture, const engine::Affine& world, engine::Vec2 size,
                   engine::Color color);
    void draw_fan(SDL_Texture* texture, const engine::Affine& world, engine::Vec2 size,
                  engine::Color color, float fill);
    void draw_polygon(SDL_Texture* texture, const engine::Affine& world,
                      const std::vector<Corner>& corners, engine::Color color);
    [[nodiscard]] SDL_Texture* picture_or_white(const std::string& picture);
    void clip_to_mask(const Item& item);

    SDL_Renderer* renderer_;
    Pictures& pictures_;
    Texts& texts_;
    engine::Game* game_ = nullptr;
    std::vector<Item> items_;
    std::vector<Mask> masks_;
    std::uint64_t hash_ = 0;
    // Reused for every polygon and line, so drawing a frame allocates nothing once warm.
    std::vector<Corner> corners_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace desktop
