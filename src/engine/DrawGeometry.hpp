#pragma once

// The shapes the renderers share, computed the same for every backend: the filled part of a
// user-interface image, a line strip as triangles, and where a particle burst's particles
// are. Renderers only put pictures on them.

#include "Math.hpp"
#include "RenderParts.hpp"

#include <vector>

namespace engine {

struct CanvasScaler;

// A corner of a shape with the texture coordinate it shows (0..1, v down the picture).
struct MeshCorner {
    Vec2 at;
    Vec2 uv;
};

// The filled part of an image of its size, in local units, when its fill is partial
// (0 < fill < 1; nothing otherwise): the radial wipe is a fan (the centre first) turning
// clockwise from the bottom, horizontal fills grow from the left edge, vertical ones from the
// bottom. The corners make a convex polygon.
void partial_fill(const UiImage& image, std::vector<MeshCorner>& corners);

// The strip as triangles in screen pixels: two corners per point (u runs along the strip, v
// across it), three indices per triangle, two triangles per segment. Nothing for fewer than
// two points.
void line_strip_mesh(const LineStrip& line, const Affine& world, const CanvasScaler& canvas,
                     std::vector<MeshCorner>& corners, std::vector<int>& indices);

// One particle of a burst: its transform (the emitter's, moved out along the particle's
// direction), its square's side in local units and its opacity.
struct Particle {
    Affine world;
    float size = 0;
    float alpha = 1;
};

// The burst as it stands `elapsed` seconds in: every particle flies out from the node along
// its own direction, shrinks and fades.
void particle_burst(const ParticleEmitter& emitter, const Affine& world,
                    std::vector<Particle>& particles);

} // namespace engine
