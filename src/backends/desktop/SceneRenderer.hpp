#pragma once

// Draws the engine's draw list with SDL: sprites (colour, rotation, scale, masks), text
// labels, user-interface images with their fill, raw images, line strips and particle bursts.
// Drawing is split in two so the window can skip frames that would look the same: `collect`
// builds this frame's draw list and returns its signature, `draw` draws what was gathered.
// Kept in the window's back buffer (FrameKeeping::BackBuffer), the last frame is brought up
// to date by redrawing only where the list changed since (DrawDamage): a small animation
// costs about its own area. Else every draw is a whole one.

#include "backends/desktop/FrameKeeping.hpp"
#include "backends/desktop/Texts.hpp"
#include "engine/DrawDamage.hpp"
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
struct TextLabel;
} // namespace engine

namespace desktop {

class Pictures;

class SceneRenderer {
  public:
    SceneRenderer(SDL_Renderer* renderer, Pictures& pictures, Texts& texts,
                  FrameKeeping keeping = FrameKeeping::None);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Builds the draw list of the game's scene as it is now; returns its signature.
    std::uint64_t collect(engine::Game& game);
    // Draws the gathered list on the back buffer (the caller presents it). The pixels are
    // those a whole redraw of the list on a cleared window gives, provided nothing else drew
    // on the back buffer since the last draw (else forget_frame() first).
    void draw(engine::Game& game);
    // Whether the last draw drew the whole window, letterbox bars included; else it changed
    // only redrawn().
    [[nodiscard]] bool redrew_whole() const { return whole_; }
    // The kept frame no longer matches what its list says (a texture changed under its name,
    // something else drew over it): the next draw redraws everything.
    void forget_frame() { damage_.forget(); }
    [[nodiscard]] const engine::DrawList& draw_list() const { return list_; }
    // Where the last draw redrew, in canvas pixels.
    [[nodiscard]] const std::vector<engine::PixelRect>& redrawn() const { return redrawn_; }

  private:
    using Item = engine::DrawItem;
    using Corner = engine::MeshCorner;

    // Whether the canvas moved in the window, or changed its size, since the last draw.
    bool output_changed();
    // Every item on a cleared window, unclipped.
    void draw_whole();
    void clear();
    void redraw(const engine::PixelRect& area);
    [[nodiscard]] engine::Vec2 text_size(const Item& item);
    [[nodiscard]] Texts::Rendered render_text(const engine::TextLabel& label, float scale);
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
    // Clips to the item's mask if it has one, within the redrawn area when drawing parts;
    // false when nothing of the item can show there.
    bool clip_to_mask(const Item& item);

    SDL_Renderer* renderer_;
    Pictures& pictures_;
    Texts& texts_;
    engine::Game* game_ = nullptr;
    engine::DrawList list_;
    engine::DrawDamage damage_;
    std::vector<engine::PixelRect> redrawn_;
    engine::PixelRect area_; // the part of the frame being redrawn
    bool clipping_ = false;  // to area_: the frame is drawn in parts
    bool whole_ = true;
    struct Output {
        int width = 0, height = 0; // the canvas area in window pixels
        int x = 0, y = 0;          // where it begins (the viewport)
        int window_width = 0, window_height = 0;
        friend bool operator==(const Output&, const Output&) = default;
    };

    FrameKeeping keeping_;
    Output output_;
    // Reused for every polygon and line, so drawing a frame allocates nothing once warm.
    std::vector<Corner> corners_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<engine::Particle> particles_;
};

} // namespace desktop
