// Where one draw list differs from the last, in canvas pixels, without any renderer (the
// desktop drawing tests prove the pixels of frames redrawn that way).

#include "engine/DrawDamage.hpp"

#include "engine/ClassRegistry.hpp"
#include "engine/Game.hpp"
#include "engine/Node.hpp"
#include "support/TestGame.hpp"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::Node;
using engine::PixelRect;
using Rects = std::vector<PixelRect>;

// The canvas shows world (0, 0) at the middle of its 1280 x 720 pixels, y up; a sprite of
// 100 units at the origin covers columns 590 to 689, and with a pixel of margin each side
// its bounds are 589 to 690.
class EngineDrawDamage : public ::testing::Test {
  protected:
    EngineDrawDamage() : game_(testing_support::make_game(classes_)) {}

    Node& sprite(const std::string& name, engine::Vec3 at, int order = 0) {
        Node& n = game_->create_node(name, *game_->root());
        n.add_sprite().sorting_order = order;
        n.set_local_position(at);
        return n;
    }
    const Rects& update() {
        list_.build(*game_);
        return damage_.update(list_);
    }

    engine::ClassRegistry classes_;
    std::unique_ptr<engine::Game> game_;
    engine::DrawList list_;
    engine::DrawDamage damage_;
};

TEST_F(EngineDrawDamage, AMovedSpriteDamagesWhereItWasAndWhereItIsNow) {
    Node& s = sprite("s", {});
    EXPECT_EQ(update(), (Rects{{0, 0, 1280, 720}})) << "the first frame is all new";
    EXPECT_TRUE(damage_.whole());
    EXPECT_EQ(update(), Rects{}) << "nothing changed";
    EXPECT_EQ(damage_.bounds(0), (PixelRect{589, 309, 102, 102}));
    s.set_local_position({300, 0, 0});
    EXPECT_EQ(update(), (Rects{{589, 309, 102, 102}, {889, 309, 102, 102}}));
    EXPECT_FALSE(damage_.whole());
    s.set_local_position({310, 0, 0});
    EXPECT_EQ(update(), (Rects{{889, 309, 112, 102}})) << "overlapping damage is merged";
    s.set_local_position({600, 340, 0});
    EXPECT_EQ(update(), (Rects{{899, 309, 102, 102}, {1189, 0, 91, 71}}))
        << "damage off the screen is cut away";
}

TEST_F(EngineDrawDamage, ALookChangeInPlaceDamagesTheItemOnly) {
    Node& s = sprite("s", {});
    sprite("far", {-400, 0, 0});
    update();
    const Rects at_s{{589, 309, 102, 102}};
    s.sprite()->color.a = 0.5f;
    EXPECT_EQ(update(), at_s) << "recoloured";
    s.sprite()->picture = "other.svg";
    EXPECT_EQ(update(), at_s) << "another picture";
    s.set_active(false);
    EXPECT_EQ(update(), at_s) << "gone";
    s.set_active(true);
    EXPECT_EQ(update(), at_s) << "back";
}

// Two overlapping sprites of one order trade places in the tree: neither changed its look,
// yet where they overlap the other is now on top. One of the two is enough to redraw.
TEST_F(EngineDrawDamage, ASwapInTheDrawingOrderDamagesOneOfThePair) {
    sprite("a", {});
    Node& b = sprite("b", {50, 0, 0});
    sprite("c", {-400, 0, 0});
    update();
    b.set_sibling_index(0);
    const Rects& rects = update();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_TRUE(rects[0] == (PixelRect{589, 309, 102, 102}) ||
                rects[0] == (PixelRect{639, 309, 102, 102}));
}

TEST_F(EngineDrawDamage, TheWholeScreenWhenTheFrameIsForgottenResizedOrMostlyChanged) {
    Node& s = sprite("s", {});
    update();
    damage_.forget();
    EXPECT_EQ(update(), (Rects{{0, 0, 1280, 720}})) << "forgotten";
    game_->canvas().screen_size = {1920, 1080};
    EXPECT_EQ(update(), (Rects{{0, 0, 1920, 1080}})) << "resized";
    EXPECT_EQ(update(), Rects{});
    s.sprite()->size = {1000, 1000};
    EXPECT_EQ(update(), (Rects{{0, 0, 1920, 1080}})) << "more than half of the screen";
    EXPECT_TRUE(damage_.whole());
    s.sprite()->size = {std::numeric_limits<float>::infinity(), 10};
    EXPECT_EQ(update(), (Rects{{0, 0, 1920, 1080}})) << "bounds beyond measure";
}

TEST_F(EngineDrawDamage, ManySmallChangesBecomeTheRectangleAroundThem) {
    std::vector<Node*> dots;
    for (int i = 0; i < 20; ++i) {
        dots.push_back(&sprite("dot" + std::to_string(i), {-600.0f + 60 * i, 0, 0}));
        dots.back()->sprite()->size = {10, 10};
    }
    update();
    for (Node* dot : dots)
        dot->sprite()->color.r = 0;
    EXPECT_EQ(update(), (Rects{{34, 354, 1152, 12}}));
}

} // namespace
