/*
 * Draws a scene in two steps: collect fills list_, then draw turns its items into textured
 * triangles for SDL. When no frame is kept, the whole list is drawn on a cleared window. Otherwise
 * damage_ compares the list with what it last saw and returns the areas to redraw, each under its
 * own clip rectangle. The item functions share the scratch vectors for corners, vertices and
 * indices, so one shape must be handed to SDL before the next is begun.
 */
#include "backends/desktop/SceneRenderer.hpp"

#include "backends/desktop/Pictures.hpp"
#include "engine/Game.hpp"
#include "engine/Node.hpp"

#include <algorithm>
#include <cmath>

#include <SDL.h>

namespace desktop {

namespace {

// Channels are clamped and rounded to the nearest step: 0.5 becomes 128, and anything above 1
// becomes 255.
SDL_Color to_sdl(engine::Color c) {
    const auto channel = [](float v) {
        return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// How many canvas pixels one local unit covers (the square root of the area scale).
float pixel_scale(const engine::Affine& m, float canvas_factor) {
    // The determinant is the area scale. Scales of 2 and 8 give 16, whose root is 4, so a canvas
    // factor of 10 yields 40 pixels per unit. A mirrored item has a negative determinant, hence
    // the absolute value.
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)) * canvas_factor;
}

} // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Pictures& pictures, Texts& texts,
                             FrameKeeping keeping)
    : renderer_(renderer), pictures_(pictures), texts_(texts), keeping_(keeping) {}

SceneRenderer::~SceneRenderer() = default;

std::uint64_t SceneRenderer::collect(engine::Game& game) {
    game_ = &game;
    return list_.build(game);
}

void SceneRenderer::draw(engine::Game& game) {
    game_ = &game;
    if (keeping_ == FrameKeeping::None) {
        draw_whole();
        return;
    }
    // Must come before the update, which would otherwise compare the list with a frame that is no
    // longer on the back buffer.
    if (output_changed())
        damage_.forget();
    // A label's real extent is known only once its text is rendered, so the damage tracker
    // measures it through this callback.
    redrawn_ = damage_.update(list_, [this](const Item& item) { return text_size(item); });
    whole_ = damage_.whole();
    if (whole_)
        clear(); // the letterbox bars too
    // Tells draw_sprite to go back to the current area after a mask, not to an open clip.
    clipping_ = true;
    for (const engine::PixelRect& area : redrawn_)
        redraw(area);
    // Lifts the last area's clip, which would also cut off whatever is drawn next on this
    // renderer.
    SDL_RenderSetClipRect(renderer_, nullptr);
    texts_.end_frame();
}

void SceneRenderer::draw_whole() {
    damage_.forget();
    const engine::Vec2 screen = game_->canvas().screen_size;
    redrawn_ = {{0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y)}};
    whole_ = true;
    clear();
    clipping_ = false;
    for (const Item& item : list_.items())
        draw_item(item);
    SDL_RenderSetClipRect(renderer_, nullptr);
    texts_.end_frame();
}

void SceneRenderer::clear() {
    // SDL's clear ignores both viewport and clip, so it reaches the bars around the canvas.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

// Where the canvas lies in the window; anywhere else, the kept frame is lost (a resized
// window has a new back buffer).
bool SceneRenderer::output_changed() {
    SDL_Rect viewport;
    float sx = 1, sy = 1;
    Output now;
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_GetRendererOutputSize(renderer_, &now.window_width, &now.window_height);
    now.width = static_cast<int>(std::lround(static_cast<float>(viewport.w) * sx));
    now.height = static_cast<int>(std::lround(static_cast<float>(viewport.h) * sy));
    now.x = viewport.x;
    now.y = viewport.y;
    // output_ starts as all zeros, so the first call with a real window reports a change and leads
    // to a full redraw.
    if (now == output_)
        return false;
    output_ = now;
    return true;
}

// Cleared and drawn again with every item that may touch it, in order, clipped to it.
void SceneRenderer::redraw(const engine::PixelRect& area) {
    area_ = area;
    const SDL_Rect rect{area.x, area.y, area.w, area.h};
    SDL_RenderSetClipRect(renderer_, &rect);
    // SDL_RenderClear would wipe the whole window despite the clip, so the area is filled instead.
    // Blending is off to overwrite the old pixels, and the renderer's own mode is put back
    // afterwards.
    SDL_BlendMode blending = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer_, &blending);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &rect);
    SDL_SetRenderDrawBlendMode(renderer_, blending);
    const std::vector<Item>& items = list_.items();
    // The bounds are looked up by list position, so they must come from an update with this same
    // list. Keeping the list's order matters because later items cover earlier ones.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (damage_.bounds(i).overlaps(area))
            draw_item(items[i]);
}

void SceneRenderer::draw_item(const Item& item) {
    switch (item.kind) {
    case engine::DrawKind::Sprite:
        return draw_sprite(item);
    case engine::DrawKind::Text:
        return draw_text(item);
    case engine::DrawKind::Image:
        return draw_image(item);
    case engine::DrawKind::Raw:
        return draw_raw(item);
    case engine::DrawKind::Line:
        return draw_line(item);
    case engine::DrawKind::Particles:
        return draw_particles(item);
    }
}

// A picture-less part draws as a plain shape in its colour.
SDL_Texture* SceneRenderer::picture_or_white(const std::string& picture) {
    return picture.empty() ? pictures_.white() : pictures_.get(picture);
}

// Masks are drawn as their bounds: inside-mask sprites are clipped to the mask's rectangle.
bool SceneRenderer::clip_to_mask(const Item& item) {
    const engine::DrawMask* mask = list_.clipping_mask(item);
    if (!mask)
        return true;
    // The mask's edges become whole pixels: from 10.2 to 20.6 gives x 10 and width 11.
    const SDL_Rect rect{static_cast<int>(std::floor(mask->min_x)),
                        static_cast<int>(std::floor(mask->min_y)),
                        static_cast<int>(std::ceil(mask->max_x - mask->min_x)),
                        static_cast<int>(std::ceil(mask->max_y - mask->min_y))};
    const SDL_Rect area{area_.x, area_.y, area_.w, area_.h};
    SDL_Rect inside = rect;
    // An empty overlap returns before the clip is touched, so the caller can skip the sprite
    // without restoring anything.
    if (clipping_ && !SDL_IntersectRect(&area, &rect, &inside))
        return false;
    SDL_RenderSetClipRect(renderer_, &inside);
    return true;
}

void SceneRenderer::draw_sprite(const Item& item) {
    const engine::Sprite& s = *item.node->sprite();
    if (!clip_to_mask(item))
        return;
    draw_rect(picture_or_white(s.picture), item.world, s.size, s.color);
    // Without this, the next item would be cut to this sprite's mask; with no clip at all, it
    // could paint outside the area being redrawn.
    const SDL_Rect area{area_.x, area_.y, area_.w, area_.h};
    SDL_RenderSetClipRect(renderer_, clipping_ ? &area : nullptr);
}

Texts::Rendered SceneRenderer::render_text(const engine::TextLabel& t, float scale) {
    // Text is rendered at its size on screen: font size 24 at scale 1.5 asks for 36 pixels, and a
    // label 200 wide wraps at 300. The limits keep both values at 1 or more and the font at 512 or
    // less.
    const int pixels = std::clamp(static_cast<int>(std::lround(t.font_size * scale)), 1, 512);
    const int wrap = std::max(1, static_cast<int>(std::lround(t.size.x * scale)));
    return texts_.get(t.text, pixels, wrap);
}

// In the label's local units: the rendered text, or the placeholder box without a font.
engine::Vec2 SceneRenderer::text_size(const Item& item) {
    const engine::TextLabel& t = *item.node->text();
    const float scale = pixel_scale(item.world, game_->canvas().scale_factor());
    if (scale <= 1e-4f)
        return {};
    const Texts::Rendered r = render_text(t, scale);
    if (!r.texture)
        return t.size;
    return {static_cast<float>(r.width) / scale, static_cast<float>(r.height) / scale};
}

void SceneRenderer::draw_text(const Item& item) {
    const engine::TextLabel& t = *item.node->text();
    const float scale = pixel_scale(item.world, game_->canvas().scale_factor());
    if (scale <= 1e-4f)
        return;
    const Texts::Rendered r = render_text(t, scale);
    if (!r.texture) {
        if (texts_.font_missing())
            draw_rect(pictures_.placeholder(), item.world, t.size, {1, 1, 1, 1});
        return;
    }
    // Pixels are divided back into local units because the world transform scales them up again:
    // 300 pixels at scale 1.5 are 200 units, drawn 300 pixels wide.
    draw_rect(r.texture, item.world,
              {static_cast<float>(r.width) / scale, static_cast<float>(r.height) / scale}, t.color);
}

void SceneRenderer::draw_image(const Item& item) {
    const engine::UiImage& i = *item.node->image();
    SDL_Texture* texture = picture_or_white(i.picture);
    const float fill = std::clamp(i.fill_amount, 0.0f, 1.0f);
    if (fill <= 0)
        return;
    if (fill >= 1) {
        draw_rect(texture, item.world, i.size, i.color);
        return;
    }
    // The partial shape is left in corners_, which draw_rect also writes, so it is drawn at once.
    engine::partial_fill(i, corners_);
    draw_polygon(texture, item.world, corners_, i.color);
}

void SceneRenderer::draw_raw(const Item& item) {
    const engine::RawImage& r = *item.node->raw_image();
    draw_rect(picture_or_white(r.picture), item.world, r.size, r.color);
}

void SceneRenderer::draw_line(const Item& item) {
    const engine::LineStrip& l = *item.node->line();
    // The mesh is built with the world transform and canvas already applied, so its corners go to
    // SDL as they are, unlike those given to draw_polygon.
    engine::line_strip_mesh(l, item.world, game_->canvas(), corners_, indices_);
    if (indices_.empty())
        return;
    const SDL_Color color = to_sdl(l.color);
    vertices_.clear();
    for (const Corner& k : corners_)
        vertices_.push_back({{k.at.x, k.at.y}, color, {k.uv.x, k.uv.y}});
    SDL_RenderGeometry(renderer_, picture_or_white(l.texture), vertices_.data(),
                       static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

void SceneRenderer::draw_particles(const Item& item) {
    const engine::ParticleEmitter& p = *item.node->particles();
    SDL_Texture* texture = picture_or_white(p.picture);
    engine::particle_burst(p, item.world, particles_);
    // Each particle brings its own transform and is a square tinted white, so only its alpha
    // changes the picture.
    for (const engine::Particle& particle : particles_)
        draw_rect(texture, particle.world, {particle.size, particle.size},
                  {1, 1, 1, particle.alpha});
}

void SceneRenderer::draw_rect(SDL_Texture* texture, const engine::Affine& world, engine::Vec2 size,
                              engine::Color color) {
    const float hw = size.x / 2, hh = size.y / 2;
    // The rectangle is centred on the local origin with y pointing up, while texture rows run
    // down. A size of 100 by 40 starts at (-50, 20) with texture corner (0, 0) and goes clockwise.
    corners_ = {{{-hw, hh}, {0, 0}}, {{hw, hh}, {1, 0}}, {{hw, -hh}, {1, 1}}, {{-hw, -hh}, {0, 1}}};
    draw_polygon(texture, world, corners_, color);
}

// A convex polygon as a triangle fan around its first corner.
void SceneRenderer::draw_polygon(SDL_Texture* texture, const engine::Affine& world,
                                 const std::vector<Corner>& corners, engine::Color color) {
    if (corners.size() < 3)
        return;
    const SDL_Color c = to_sdl(color);
    std::vector<SDL_Vertex>& vertices = vertices_;
    std::vector<int>& indices = indices_;
    vertices.clear();
    indices.clear();
    for (const Corner& k : corners) {
        const engine::Vec2 s = game_->canvas().world_to_screen(world.apply({k.at.x, k.at.y, 0}));
        vertices.push_back({{s.x, s.y}, c, {k.uv.x, k.uv.y}});
    }
    // Four corners give the triangles 0, 1, 2 and 0, 2, 3.
    for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i)
        indices.insert(indices.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

} // namespace desktop
