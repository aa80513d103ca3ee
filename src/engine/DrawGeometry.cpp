/*
 * Turns the state of images, lines and particle emitters into corners, triangle indices and
 * particles. Nothing is kept between calls: each public function clears the caller's vectors
 * before filling them, so buffers can be reused and an early return leaves them empty. Image fills
 * stay in the image's local units, while line strips go through the canvas and come out in screen
 * pixels.
 */
#include "DrawGeometry.hpp"

#include "Input.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kFanSteps = 72;

// Where a ray from the centre in direction (dx, dy) leaves a rectangle of half size h.
Vec2 on_rect_edge(float dx, float dy, Vec2 h) {
    // The nearer edge along the ray wins: for half size (50, 20) and direction (-0.707, -0.707),
    // sx is about 70.7 and sy 28.3, which gives (-20, -20). A component near zero gets a huge
    // distance instead of a division by zero, so the other axis decides.
    const float sx = std::fabs(dx) > 1e-6f ? h.x / std::fabs(dx) : 1e9f;
    const float sy = std::fabs(dy) > 1e-6f ? h.y / std::fabs(dy) : 1e9f;
    const float s = std::min(sx, sy);
    return {dx * s, dy * s};
}

void radial_fill(Vec2 size, float fill, std::vector<MeshCorner>& corners) {
    const Vec2 half{size.x / 2, size.y / 2};
    corners.push_back({{0, 0}, {0.5f, 0.5f}});
    // Keeps each step at 5 degrees or less: a fill of 0.25 takes 18 steps, so 19 edge corners
    // follow the centre.
    const int steps = std::max(1, static_cast<int>(std::ceil(kFanSteps * fill)));
    for (int i = 0; i <= steps; ++i) {
        const float a = 2 * kPi * fill * static_cast<float>(i) / static_cast<float>(steps);
        const Vec2 p = on_rect_edge(-std::sin(a), -std::cos(a), half);
        // Renderers refuse a texture coordinate even a rounding error outside 0..1.
        corners.push_back({p,
                           {std::clamp(0.5f + p.x / size.x, 0.0f, 1.0f),
                            std::clamp(0.5f - p.y / size.y, 0.0f, 1.0f)}});
    }
}

} // namespace

void partial_fill(const UiImage& image, std::vector<MeshCorner>& corners) {
    corners.clear();
    const float fill = std::clamp(image.fill_amount, 0.0f, 1.0f);
    if (fill <= 0 || fill >= 1)
        return;
    if (image.fill_method == FillMethod::Radial360)
        return radial_fill(image.size, fill, corners);
    const bool horizontal = image.fill_method == FillMethod::Horizontal;
    const float hw = image.size.x / 2, hh = image.size.y / 2;
    // Position and texture coordinate are cut by the same share, so the picture is cropped, not
    // squeezed. A 100 by 40 image filled to 0.25 ends at x = -25 with u = 0.25 when horizontal, or
    // at y = -10 with v = 0.75 when vertical.
    const float right = horizontal ? -hw + image.size.x * fill : hw;
    const float top = horizontal ? hh : -hh + image.size.y * fill;
    const float u = horizontal ? fill : 1;
    const float v = horizontal ? 0 : 1 - fill;
    corners = {
        {{-hw, top}, {0, v}}, {{right, top}, {u, v}}, {{right, -hh}, {u, 1}}, {{-hw, -hh}, {0, 1}}};
}

void line_strip_mesh(const LineStrip& line, const Affine& world, const CanvasScaler& canvas,
                     std::vector<MeshCorner>& corners, std::vector<int>& indices) {
    corners.clear();
    indices.clear();
    const std::size_t count = line.points.size();
    if (count < 2)
        return;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3 p = line.points[i];
        // The direction at a point runs from its previous to its next neighbour, or along the one
        // segment at an end, so adjoining segments can share the same two corners.
        const Vec3 prev = line.points[i == 0 ? 0 : i - 1];
        const Vec3 next = line.points[i + 1 < count ? i + 1 : i];
        float dx = next.x - prev.x, dy = next.y - prev.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        // When the neighbours coincide, the difference stays close to zero and both corners fall
        // almost on the point.
        if (len > 1e-6f) {
            dx /= len;
            dy /= len;
        }
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        const float half = lerp(line.start_width, line.end_width, t) / 2;
        for (float side : {1.0f, -1.0f}) {
            // The width is laid out before the world transform, so the node's scale widens the
            // strip too.
            const Vec3 local{p.x - dy * half * side, p.y + dx * half * side, p.z};
            corners.push_back(
                {canvas.world_to_screen(world.apply(local)), {t, side > 0 ? 0.0f : 1.0f}});
        }
        if (i + 1 < count) {
            const int a = static_cast<int>(i * 2);
            indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
    }
}

void particle_burst(const ParticleEmitter& emitter, const Affine& world,
                    std::vector<Particle>& particles) {
    particles.clear();
    const float t =
        emitter.lifetime > 0 ? std::clamp(emitter.elapsed / emitter.lifetime, 0.0f, 1.0f) : 1.0f;
    const int count = std::max(0, emitter.burst_count);
    for (int i = 0; i < count; ++i) {
        const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
        // Halfway through its life, a burst of start size 2 has its particles 6 units out, 1.5
        // wide and at opacity 0.5.
        const float distance = t * emitter.start_size * 6;
        Particle particle{world, emitter.start_size * (1 - 0.5f * t), 1 - t};
        const Vec3 offset =
            world.apply({std::cos(angle) * distance, std::sin(angle) * distance, 0});
        particle.world.tx = offset.x;
        particle.world.ty = offset.y;
        particles.push_back(particle);
    }
}

} // namespace engine
