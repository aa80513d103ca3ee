#include "backends/desktop/SceneRenderer.hpp"

#include "backends/desktop/Pictures.hpp"
#include "engine/Game.hpp"
#include "engine/Node.hpp"

#include <algorithm>
#include <cmath>

#include <SDL.h>

namespace desktop {

namespace {

SDL_Color to_sdl(engine::Color c) {
    const auto channel = [](float v) {
        return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// How many canvas pixels one local unit covers (the square root of the area scale).
float pixel_scale(const engine::Affine& m, float canvas_factor) {
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)) * canvas_factor;
}

} // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Pictures& pictures, Texts& texts,
                             FrameKeeping keeping)
    : renderer_(renderer), pictures_(pictures), texts_(texts), keeping_(keeping) {}

SceneRenderer::~SceneRenderer() {
    if (frame_)
        SDL_DestroyTexture(frame_);
}

std::uint64_t SceneRenderer::collect(engine::Game& game) {
    game_ = &game;
    return list_.build(game);
}

void SceneRenderer::draw(engine::Game& game) {
    game_ = &game;
    if (output_changed())
        damage_.forget();
    const bool in_texture = keeping_ == FrameKeeping::Texture && keep_texture();
    if (in_texture) {
        SDL_SetRenderTarget(renderer_, frame_);
        if (logical_.x > 0)
            SDL_RenderSetLogicalSize(renderer_, static_cast<int>(logical_.x),
                                     static_cast<int>(logical_.y));
    } else if (keeping_ == FrameKeeping::Texture) {
        damage_.forget(); // nowhere to keep it: every frame is drawn whole
    }
    redrawn_ = damage_.update(list_, [this](const Item& item) { return text_size(item); });
    if (!in_texture && damage_.whole()) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    for (const engine::PixelRect& area : redrawn_)
        redraw(area);
    SDL_RenderSetClipRect(renderer_, nullptr);
    texts_.end_frame();
    if (in_texture)
        show_frame();
}

bool SceneRenderer::redrew_parts() const {
    return keeping_ == FrameKeeping::Window && !damage_.whole() && !redrawn_.empty();
}

// Where the canvas lies in the window; anywhere else, the kept frame is lost (a resized
// window has new pixels, of a texture's size or not).
bool SceneRenderer::output_changed() {
    SDL_Rect viewport;
    float sx = 1, sy = 1;
    int lw = 0, lh = 0;
    Output now;
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
    SDL_GetRendererOutputSize(renderer_, &now.window_width, &now.window_height);
    logical_ = {static_cast<float>(lw), static_cast<float>(lh)};
    now.width = static_cast<int>(std::lround(static_cast<float>(viewport.w) * sx));
    now.height = static_cast<int>(std::lround(static_cast<float>(viewport.h) * sy));
    now.x = viewport.x;
    now.y = viewport.y;
    if (now == output_)
        return false;
    if (now.width != output_.width || now.height != output_.height) {
        if (frame_)
            SDL_DestroyTexture(frame_);
        frame_ = nullptr;
    }
    output_ = now;
    return true;
}

bool SceneRenderer::keep_texture() {
    if (!frame_ && output_.width > 0 && output_.height > 0) {
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   output_.width, output_.height);
        damage_.forget();
    }
    return frame_ != nullptr;
}

// The back buffer holds nothing after a present: the whole kept frame goes to the window, and
// the letterbox bars are cleared when there are any.
void SceneRenderer::show_frame() {
    SDL_SetRenderTarget(renderer_, nullptr);
    if (output_.x != 0 || output_.y != 0 || output_.window_width != output_.width ||
        output_.window_height != output_.height) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    const SDL_Rect whole{0, 0, viewport.w, viewport.h};
    SDL_RenderCopy(renderer_, frame_, nullptr, &whole);
}

// Cleared and drawn again with every item that may touch it, in order, clipped to it.
void SceneRenderer::redraw(const engine::PixelRect& area) {
    area_ = area;
    const SDL_Rect rect{area.x, area.y, area.w, area.h};
    SDL_RenderSetClipRect(renderer_, &rect);
    SDL_BlendMode blending = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer_, &blending);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &rect);
    SDL_SetRenderDrawBlendMode(renderer_, blending);
    const std::vector<Item>& items = list_.items();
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
    const SDL_Rect area{area_.x, area_.y, area_.w, area_.h};
    const engine::DrawMask* mask = list_.clipping_mask(item);
    if (!mask)
        return true;
    const SDL_Rect rect{static_cast<int>(std::floor(mask->min_x)),
                        static_cast<int>(std::floor(mask->min_y)),
                        static_cast<int>(std::ceil(mask->max_x - mask->min_x)),
                        static_cast<int>(std::ceil(mask->max_y - mask->min_y))};
    SDL_Rect inside;
    if (!SDL_IntersectRect(&area, &rect, &inside))
        return false;
    SDL_RenderSetClipRect(renderer_, &inside);
    return true;
}

void SceneRenderer::draw_sprite(const Item& item) {
    const engine::Sprite& s = *item.node->sprite();
    if (!clip_to_mask(item))
        return;
    draw_rect(picture_or_white(s.picture), item.world, s.size, s.color);
    const SDL_Rect area{area_.x, area_.y, area_.w, area_.h};
    SDL_RenderSetClipRect(renderer_, &area);
}

Texts::Rendered SceneRenderer::render_text(const engine::TextLabel& t, float scale) {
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
    engine::partial_fill(i, corners_);
    draw_polygon(texture, item.world, corners_, i.color);
}

void SceneRenderer::draw_raw(const Item& item) {
    const engine::RawImage& r = *item.node->raw_image();
    draw_rect(picture_or_white(r.picture), item.world, r.size, r.color);
}

void SceneRenderer::draw_line(const Item& item) {
    const engine::LineStrip& l = *item.node->line();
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
    for (const engine::Particle& particle : particles_)
        draw_rect(texture, particle.world, {particle.size, particle.size},
                  {1, 1, 1, particle.alpha});
}

void SceneRenderer::draw_rect(SDL_Texture* texture, const engine::Affine& world, engine::Vec2 size,
                              engine::Color color) {
    const float hw = size.x / 2, hh = size.y / 2;
    corners_ = {{{-hw, hh}, {0, 0}}, {{hw, hh}, {1, 0}}, {{hw, -hh}, {1, 1}}, {{-hw, -hh}, {0, 1}}};
    draw_polygon(texture, world, corners_, color);
}

// A convex polygon as a triangle fan around its first corner; a quadrilateral as four
// triangles around its middle, not two: SDL's software renderer turns a two-triangle
// rectangle into a scaled blit, which samples otherwise once clipped, and a frame redrawn in
// parts would then differ from one drawn whole.
void SceneRenderer::draw_polygon(SDL_Texture* texture, const engine::Affine& world,
                                 const std::vector<Corner>& corners, engine::Color color) {
    if (corners.size() < 3)
        return;
    const SDL_Color c = to_sdl(color);
    std::vector<SDL_Vertex>& vertices = vertices_;
    std::vector<int>& indices = indices_;
    vertices.clear();
    indices.clear();
    const bool quad = corners.size() == 4;
    if (quad) {
        engine::Vec2 at, uv;
        for (const Corner& k : corners)
            at = at + k.at * 0.25f, uv = uv + k.uv * 0.25f;
        const engine::Vec2 s = game_->canvas().world_to_screen(world.apply({at.x, at.y, 0}));
        vertices.push_back({{s.x, s.y}, c, {uv.x, uv.y}});
    }
    for (const Corner& k : corners) {
        const engine::Vec2 s = game_->canvas().world_to_screen(world.apply({k.at.x, k.at.y, 0}));
        vertices.push_back({{s.x, s.y}, c, {k.uv.x, k.uv.y}});
    }
    const int count = static_cast<int>(vertices.size());
    for (int i = 1; i + 1 < count; ++i)
        indices.insert(indices.end(), {0, i, i + 1});
    if (quad)
        indices.insert(indices.end(), {0, count - 1, 1});
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

} // namespace desktop
