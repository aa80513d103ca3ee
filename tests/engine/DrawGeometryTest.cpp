// The shapes both renderers draw: an image's partial fill, a line strip's triangles and a
// particle burst.

#include "engine/DrawGeometry.hpp"

#include "engine/Input.hpp"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using engine::MeshCorner;

// A 100 by 40 image with its other fields left at their defaults. The corners expected below put
// its centre at the origin, so x runs from -50 to 50 and y from -20 at the bottom to 20 at the
// top.
engine::UiImage image(engine::FillMethod method, float fill) {
    engine::UiImage i;
    i.size = {100, 40};
    i.fill_method = method;
    i.fill_amount = fill;
    return i;
}

TEST(DrawGeometry, APartialFillCoversItsShareFromItsEdge) {
    std::vector<MeshCorner> corners;
    // A quarter of the width is 25, so the quad ends at x = -50 + 25 = -25, and u is cut at the
    // same share so that the picture is cropped, not squeezed.
    engine::partial_fill(image(engine::FillMethod::Horizontal, 0.25f), corners);
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_FLOAT_EQ(corners[0].at.x, -50);
    EXPECT_FLOAT_EQ(corners[1].at.x, -25) << "a quarter from the left edge";
    EXPECT_FLOAT_EQ(corners[1].uv.x, 0.25f);

    // The vector still holds the first quad, so a count of four, not eight, shows that a call
    // replaces the contents. Half of 40 up from -20 is y = 0.
    engine::partial_fill(image(engine::FillMethod::Vertical, 0.5f), corners);
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_FLOAT_EQ(corners[0].at.y, 0) << "half way up from the bottom";
    EXPECT_FLOAT_EQ(corners[3].at.y, -20);
    EXPECT_FLOAT_EQ(corners[0].uv.y, 0.5f);

    // The wipe starts at the bottom and turns clockwise: a quarter ends on the left edge.
    engine::partial_fill(image(engine::FillMethod::Radial360, 0.25f), corners);
    // The corners form a fan: the centre first, then the rim from the start of the wipe to its
    // end.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_FLOAT_EQ(corners.front().at.x, 0);
    EXPECT_FLOAT_EQ(corners.front().at.y, 0);
    EXPECT_NEAR(corners[1].at.x, 0, 1e-4);
    EXPECT_NEAR(corners[1].at.y, -20, 1e-4);
    EXPECT_NEAR(corners.back().at.x, -50, 1e-3);
    EXPECT_NEAR(corners.back().at.y, 0, 1e-3);
    for (const MeshCorner& c : corners) {
        EXPECT_GE(c.uv.x, 0);
        EXPECT_LE(c.uv.x, 1);
        EXPECT_GE(c.uv.y, 0);
        EXPECT_LE(c.uv.y, 1);
    }

    // Nothing, everything and amounts beyond either end give the same empty list, so a caller must
    // tell none from all by the fill amount itself.
    for (const float whole : {0.0f, 1.0f, -2.0f, 3.0f}) {
        engine::partial_fill(image(engine::FillMethod::Radial360, whole), corners);
        EXPECT_TRUE(corners.empty()) << "fill " << whole << " is none or all of the image";
    }
}

TEST(DrawGeometry, ALineStripIsTwoTrianglesPerSegmentAsWideAsItsWidths) {
    const engine::CanvasScaler canvas;
    engine::LineStrip line;
    // Two corners for each of the 3 points make 6, and 2 segments of 2 triangles make 2 * 2 * 3 =
    // 12 indices.
    line.points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    line.start_width = 0.2f;
    line.end_width = 0.6f;
    std::vector<MeshCorner> corners;
    std::vector<int> indices;
    engine::line_strip_mesh(line, engine::Affine{}, canvas, corners, indices);
    ASSERT_EQ(corners.size(), 6u);
    ASSERT_EQ(indices.size(), 12u);
    for (const int i : indices)
        EXPECT_LT(static_cast<std::size_t>(i), corners.size());
    // Widths are given in world units while the corners are in screen pixels, so the expected
    // widths need this scale.
    const float pixels_per_unit =
        std::fabs(canvas.world_to_screen({1, 0, 0}).x - canvas.world_to_screen({0, 0, 0}).x);
    EXPECT_NEAR(std::fabs(corners[0].at.y - corners[1].at.y), 0.2f * pixels_per_unit, 1e-3);
    EXPECT_NEAR(std::fabs(corners[4].at.y - corners[5].at.y), 0.6f * pixels_per_unit, 1e-3);
    EXPECT_FLOAT_EQ(corners[2].uv.x, 0.5f);

    line.points.resize(1);
    engine::line_strip_mesh(line, engine::Affine{}, canvas, corners, indices);
    EXPECT_TRUE(corners.empty() && indices.empty()) << "one point makes no line";
}

TEST(DrawGeometry, ABurstFliesOutShrinksAndFades) {
    engine::ParticleEmitter emitter;
    emitter.burst_count = 4;
    emitter.start_size = 10;
    emitter.lifetime = 2;
    std::vector<engine::Particle> particles;

    engine::particle_burst(emitter, engine::Affine{}, particles);
    ASSERT_EQ(particles.size(), 4u);
    EXPECT_FLOAT_EQ(particles[0].world.tx, 0) << "every particle starts at the node";
    EXPECT_FLOAT_EQ(particles[0].alpha, 1);
    EXPECT_FLOAT_EQ(particles[0].size, 10);

    // The elapsed time now equals the lifetime, so the particles have faded out and shrunk to half
    // their size. The distance of 60 rests on the emitter's default speed, as none is set here.
    emitter.elapsed = 2;
    engine::particle_burst(emitter, engine::Affine{}, particles);
    // Four particles share a full turn, so neighbours fly 90 degrees apart.
    EXPECT_NEAR(particles[0].world.tx, 60, 1e-3) << "the first flies along +x";
    EXPECT_NEAR(particles[1].world.ty, 60, 1e-3) << "the next a quarter turn on";
    EXPECT_FLOAT_EQ(particles[0].alpha, 0);
    EXPECT_FLOAT_EQ(particles[0].size, 5);

    emitter.burst_count = -3;
    engine::particle_burst(emitter, engine::Affine{}, particles);
    EXPECT_TRUE(particles.empty());
}

} // namespace
