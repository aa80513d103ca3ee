/*
 * Converts between screen pixels and canvas units, recomputing the factor on each call so a
 * changed size applies at once.
 */
#include "Input.hpp"

#include <cmath>

namespace engine {

float CanvasScaler::scale_factor() const {
    // Zero or negative sizes would break the logarithms and the callers' divisions.
    if (reference_resolution.x <= 0 || reference_resolution.y <= 0 || screen_size.x <= 0 ||
        screen_size.y <= 0)
        return 1;
    const float w = std::log2(screen_size.x / reference_resolution.x);
    const float h = std::log2(screen_size.y / reference_resolution.y);
    // Double width at reference height with match 0.5 gives 2^0.5, about 1.41.
    return std::exp2(lerp(w, h, match));
}

Vec3 CanvasScaler::screen_to_world(Vec2 s) const {
    const float f = scale_factor();
    // At 1280×720 and factor 1, pixel (0, 0) becomes (-640, 360).
    return {(s.x - screen_size.x / 2) / f, (screen_size.y / 2 - s.y) / f, 0};
}

Vec2 CanvasScaler::world_to_screen(Vec3 w) const {
    const float f = scale_factor();
    return {w.x * f + screen_size.x / 2, screen_size.y / 2 - w.y * f};
}

Vec2 CanvasScaler::visible_half_extent() const {
    const float f = scale_factor();
    return {screen_size.x / 2 / f, screen_size.y / 2 / f};
}

} // namespace engine
