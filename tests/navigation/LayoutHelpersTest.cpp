// The layout and tuning aids: a sprite made from a raw image's picture, the particle size
// slider value, and the logged cell size of a board.

#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "navigation/SimpleRectangle.hpp"
#include "navigation/particle_size_change.hpp"
#include "support/FixtureGame.hpp"

#include <gtest/gtest.h>

namespace navigation::test {
namespace {

using engine::LogLevel;
using testing_support::FixtureGame;

// The poster's picture is 256 × 128 pixels; the raw image shows it at 640 × 200.
TEST(NavigationLayout, SimpleRectangleSizesTheSpriteFromTheTexturesOwnPixels) {
    FixtureGame g("navigation", "helpers.json");
    g.start();
    const engine::Sprite& sprite = *g.node("poster").sprite();
    EXPECT_EQ(sprite.picture, "art/poster.svg");
    EXPECT_FLOAT_EQ(sprite.size.x, 2.56f);
    EXPECT_FLOAT_EQ(sprite.size.y, 1.28f);
    EXPECT_EQ(g.component<SimpleRectangle>("poster").sr, &sprite);
}

TEST(NavigationLayout, SimpleRectangleWithoutASpriteIsLogged) {
    FixtureGame g("navigation", "helpers.json");
    g.start();
    EXPECT_TRUE(g.log().contains(LogLevel::Error, "SimpleRectangle on Canvas/bare"));
    EXPECT_EQ(g.node("bare").sprite(), nullptr);
}

// The slider's 0 to 10 bounds what a drag can set, not what the designer wrote.
TEST(NavigationLayout, ParticleSizeFollowsTheSliderValueEveryFrameEvenBeyondTheSlidersRange) {
    struct Case {
        const char* node;
        float slider;
        float size;
    };
    FixtureGame g("navigation", "helpers.json");
    g.start();
    g.harness().frame();
    for (const Case c : {Case{"sparks", 0, 0}, Case{"big_sparks", 25, 25}}) {
        SCOPED_TRACE(c.node);
        EXPECT_FLOAT_EQ(g.node(c.node).particles()->start_size, c.size);
    }
    g.component<particle_size_change>("sparks").hSliderValue = 3.5f;
    g.harness().frame();
    EXPECT_FLOAT_EQ(g.node("sparks").particles()->start_size, 3.5f);
}

TEST(NavigationLayout, AutoAlignLogsTheCellSizeInPixels) {
    FixtureGame g("navigation", "helpers.json");
    g.start();
    const auto& lines = g.log().lines();
    std::vector<std::string> info;
    for (const auto& line : lines)
        if (line.level == LogLevel::Info)
            info.push_back(line.text);
    EXPECT_EQ(info, (std::vector<std::string>{"128", "64"}));
    EXPECT_TRUE(g.log().contains(LogLevel::Error, "Auto_Align on Canvas/empty_board"));
}

} // namespace
} // namespace navigation::test
