#include "backends/desktop/SceneRenderer.hpp"

#include "backends/desktop/Pictures.hpp"
#include "backends/desktop/Texts.hpp"
#include "engine/Game.hpp"
#include "engine/Node.hpp"

#include <algorithm>
#include <cmath>

#include <SDL.h>

namespace desktop {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kFanSteps = 72;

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

// Where a ray from the centre in direction (dx, dy) leaves a rectangle of half size h.
engine::Vec2 on_rect_edge(float dx, float dy, engine::Vec2 h) {
    const float sx = std::fabs(dx) > 1e-6f ? h.x / std::fabs(dx) : 1e9f;
    const float sy = std::fabs(dy) > 1e-6f ? h.y / std::fabs(dy) : 1e9f;
    const float s = std::min(sx, sy);
    return {dx * s, dy * s};
}

} // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Pictures& pictures, Texts& texts)
    : renderer_(renderer), pictures_(pictures), texts_(texts) {}

SceneRenderer::~SceneRenderer() = default;

std::uint64_t SceneRenderer::collect(engine::Game& game) {
    game_ = &game;
    return list_.build(game);
}

void SceneRenderer::draw(engine::Game& game) {
    game_ = &game;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const Item& item : list_.items())
        draw_item(item);
    SDL_RenderSetClipRect(renderer_, nullptr);
    texts_.end_frame();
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
void SceneRenderer::clip_to_mask(const Item& item) {
    const engine::DrawMask* mask = list_.clipping_mask(item);
    if (!mask) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect rect{static_cast<int>(std::floor(mask->min_x)),
                        static_cast<int>(std::floor(mask->min_y)),
                        static_cast<int>(std::ceil(mask->max_x - mask->min_x)),
                        static_cast<int>(std::ceil(mask->max_y - mask->min_y))};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void SceneRenderer::draw_sprite(const Item& item) {
    const engine::Sprite& s = *item.node->sprite();
    clip_to_mask(item);
    draw_rect(picture_or_white(s.picture), item.world, s.size, s.color);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneRenderer::draw_text(const Item& item) {
    const engine::TextLabel& t = *item.node->text();
    const float scale = pixel_scale(item.world, game_->canvas().scale_factor());
    if (scale <= 1e-4f)
        return;
    const int pixels = std::clamp(static_cast<int>(std::lround(t.font_size * scale)), 1, 512);
    const int wrap = std::max(1, static_cast<int>(std::lround(t.size.x * scale)));
    const Texts::Rendered r = texts_.get(t.text, pixels, wrap);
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
    if (i.fill_method == engine::FillMethod::Radial360) {
        draw_fan(texture, item.world, i.size, i.color, fill);
        return;
    }
    // Horizontal fills from the left edge, vertical from the bottom.
    const bool horizontal = i.fill_method == engine::FillMethod::Horizontal;
    const float hw = i.size.x / 2, hh = i.size.y / 2;
    const float right = horizontal ? -hw + i.size.x * fill : hw;
    const float top = horizontal ? hh : -hh + i.size.y * fill;
    const float u = horizontal ? fill : 1;
    const float v = horizontal ? 0 : 1 - fill;
    corners_ = {
        {{-hw, top}, {0, v}}, {{right, top}, {u, v}}, {{right, -hh}, {u, 1}}, {{-hw, -hh}, {0, 1}}};
    draw_polygon(texture, item.world, corners_, i.color);
}

void SceneRenderer::draw_raw(const Item& item) {
    const engine::RawImage& r = *item.node->raw_image();
    draw_rect(picture_or_white(r.picture), item.world, r.size, r.color);
}

void SceneRenderer::draw_line(const Item& item) {
    const engine::LineStrip& l = *item.node->line();
    SDL_Texture* texture = picture_or_white(l.texture);
    const std::size_t count = l.points.size();
    const SDL_Color color = to_sdl(l.color);
    std::vector<SDL_Vertex>& vertices = vertices_;
    std::vector<int>& indices = indices_;
    vertices.clear();
    indices.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const engine::Vec3 p = l.points[i];
        const engine::Vec3 prev = l.points[i == 0 ? 0 : i - 1];
        const engine::Vec3 next = l.points[i + 1 < count ? i + 1 : i];
        float dx = next.x - prev.x, dy = next.y - prev.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        if (len > 1e-6f) {
            dx /= len;
            dy /= len;
        }
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        const float half = engine::lerp(l.start_width, l.end_width, t) / 2;
        for (float side : {1.0f, -1.0f}) {
            const engine::Vec3 local{p.x - dy * half * side, p.y + dx * half * side, p.z};
            const engine::Vec2 s = game_->canvas().world_to_screen(item.world.apply(local));
            vertices.push_back({{s.x, s.y}, color, {t, side > 0 ? 0.0f : 1.0f}});
        }
        if (i + 1 < count) {
            const int a = static_cast<int>(i * 2);
            indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
    }
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

// A burst: every particle flies out from the node along its own direction and fades.
void SceneRenderer::draw_particles(const Item& item) {
    const engine::ParticleEmitter& p = *item.node->particles();
    SDL_Texture* texture = picture_or_white(p.picture);
    const float t = p.lifetime > 0 ? std::clamp(p.elapsed / p.lifetime, 0.0f, 1.0f) : 1.0f;
    const int count = std::max(0, p.burst_count);
    for (int i = 0; i < count; ++i) {
        const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
        const float distance = t * p.start_size * 6;
        engine::Affine at = item.world;
        const engine::Vec3 offset =
            item.world.apply({std::cos(angle) * distance, std::sin(angle) * distance, 0});
        at.tx = offset.x;
        at.ty = offset.y;
        const float size = p.start_size * (1 - 0.5f * t);
        draw_rect(texture, at, {size, size}, {1, 1, 1, 1 - t});
    }
}

void SceneRenderer::draw_rect(SDL_Texture* texture, const engine::Affine& world, engine::Vec2 size,
                              engine::Color color) {
    const float hw = size.x / 2, hh = size.y / 2;
    corners_ = {{{-hw, hh}, {0, 0}}, {{hw, hh}, {1, 0}}, {{hw, -hh}, {1, 1}}, {{-hw, -hh}, {0, 1}}};
    draw_polygon(texture, world, corners_, color);
}

// The found-marks fill as a clockwise wipe starting at the bottom.
void SceneRenderer::draw_fan(SDL_Texture* texture, const engine::Affine& world, engine::Vec2 size,
                             engine::Color color, float fill) {
    const engine::Vec2 half{size.x / 2, size.y / 2};
    corners_.clear();
    corners_.push_back({{0, 0}, {0.5f, 0.5f}});
    const int steps = std::max(1, static_cast<int>(std::ceil(kFanSteps * fill)));
    for (int i = 0; i <= steps; ++i) {
        const float a = 2 * kPi * fill * static_cast<float>(i) / static_cast<float>(steps);
        const engine::Vec2 p = on_rect_edge(-std::sin(a), -std::cos(a), half);
        // SDL refuses a texture coordinate even a rounding error outside 0..1.
        corners_.push_back({p,
                            {std::clamp(0.5f + p.x / size.x, 0.0f, 1.0f),
                             std::clamp(0.5f - p.y / size.y, 0.0f, 1.0f)}});
    }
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
        const engine::Vec2 s =
            game_->canvas().world_to_screen(world.apply({k.local.x, k.local.y, 0}));
        vertices.push_back({{s.x, s.y}, c, {k.uv.x, k.uv.y}});
    }
    for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i)
        indices.insert(indices.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

} // namespace desktop
