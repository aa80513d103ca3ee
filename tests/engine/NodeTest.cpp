/*
 * Checks the node tree, its transforms and a few engine helpers through direct calls, without
 * stepping a frame. The node tests build small trees in a fresh game and compare lookups, flags,
 * order and positions. The others cover rounding, the mapping between screen and world, and seeded
 * random numbers.
 */
#include "engine/Node.hpp"

#include "engine/ClassRegistry.hpp"
#include "engine/Log.hpp"
#include "support/TestGame.hpp"

#include <gtest/gtest.h>

using engine::Node;
using engine::Vec3;

namespace {
// Left empty, since these tests add no registered components.
const engine::ClassRegistry kNoClasses;

// Rotation and scaling work in floating point, so exact equality would be too strict.
void expect_near(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}
} // namespace

TEST(EngineNode, FindByPathNameAndTag) {
    auto g = testing_support::make_game(kNoClasses);
    Node& inv = g->create_node("inventory", *g->root());
    Node& boxes = g->create_node("Boxes", inv);
    boxes.set_tag("Finish");
    EXPECT_EQ(g->find("inventory/Boxes"), &boxes);
    EXPECT_EQ(g->find("inventory/Nope"), nullptr);
    EXPECT_EQ(g->find("inventory/Boxes/deeper"), nullptr);
    // Paths are relative to the node asked, so an empty one means that node, whereas path() starts
    // with the root's name.
    EXPECT_EQ(inv.find(""), &inv);
    EXPECT_EQ(g->root()->find_descendant("Boxes"), &boxes);
    EXPECT_EQ(g->find_with_tag("Finish"), &boxes);
    EXPECT_EQ(boxes.path(), "root/inventory/Boxes");
}

TEST(EngineNode, ActiveInHierarchyFollowsParents) {
    auto g = testing_support::make_game(kNoClasses);
    Node& a = g->create_node("a", *g->root());
    Node& b = g->create_node("b", a);
    b.set_active(false);
    a.set_active(false);
    // Sets b's own flag while its parent is off; the flag is remembered and takes effect when a is
    // turned on.
    b.set_active(true);
    EXPECT_TRUE(b.active_self());
    EXPECT_FALSE(b.active_in_hierarchy());
    a.set_active(true);
    EXPECT_TRUE(b.active_in_hierarchy());
}

TEST(EngineNode, SiblingOrderAndReparenting) {
    auto g = testing_support::make_game(kNoClasses);
    Node& a = g->create_node("a", *g->root());
    Node& b = g->create_node("b", *g->root());
    Node& c = g->create_node("c", *g->root());
    // The order becomes c, a, b. An index past the end gives null.
    c.set_sibling_index(0);
    EXPECT_EQ(g->root()->child(0), &c);
    EXPECT_EQ(g->root()->child(2), &b);
    EXPECT_EQ(g->root()->child(7), nullptr);
    a.set_local_position({10, 0, 0});
    b.set_local_position({5, 5, 0});
    // Passing true keeps the world position, so the local one is recomputed: 5 - 10 gives x -5.
    EXPECT_TRUE(b.set_parent(a, true));
    expect_near(b.world_position(), {5, 5, 0});
    expect_near(b.local_position(), {-5, 5, 0});
    EXPECT_FALSE(a.set_parent(b)) << "a node cannot move below itself";
    EXPECT_EQ(b.parent(), &a);
}

TEST(EngineNode, WorldPositionThroughParentChainAndBack) {
    auto g = testing_support::make_game(kNoClasses);
    Node& p = g->create_node("p", *g->root());
    p.set_local_position({100, 50, 0});
    p.set_local_euler({0, 0, 90});
    p.set_local_scale({2, 2, 1});
    Node& c = g->create_node("c", p);
    c.set_local_position({10, 0, 0});
    // Scale comes first, then rotation, then the offset: (10, 0) grows to (20, 0), turns by 90
    // degrees to (0, 20), and lands at (100, 70).
    expect_near(c.world_position(), {100, 70, 0});
    c.set_world_position({80, 50, 0});
    // The way back undoes this in reverse: (80, 50) less (100, 50) is (-20, 0), turned back (0,
    // 20), halved (0, 10).
    expect_near(c.local_position(), {0, 10, 0});
    expect_near(c.world_to_local({100, 50, 0}).value(), {0, -10, 0});
}

TEST(EngineNode, EulerReadsBackNormalised) {
    auto g = testing_support::make_game(kNoClasses);
    Node& n = g->create_node("n", *g->root());
    struct Case {
        float written, read;
    };
    // Angles read back from 0 up to 360: -45 gains a full turn, 725 loses two.
    for (Case c : {Case{-45, 315}, Case{360, 0}, Case{-360, 0}, Case{725, 5}, Case{270, 270}}) {
        n.set_local_euler({0, 0, c.written});
        EXPECT_NEAR(n.local_euler().z, c.read, 1e-3) << "written " << c.written;
    }
}

TEST(EngineNode, RoundingIsHalfToEven) {
    EXPECT_EQ(engine::round_half_even(0.5f), 0);
    // Ties go to the even neighbour, so 1.5 and 2.5 both give 2.
    EXPECT_EQ(engine::round_half_even(1.5f), 2);
    EXPECT_EQ(engine::round_half_even(2.5f), 2);
    EXPECT_EQ(engine::round_half_even(-0.5f), 0);
    EXPECT_EQ(engine::round_half_even(2.6f), 3);
}

TEST(EngineCanvas, ScreenToWorldMatchesWidthOrHeight) {
    engine::CanvasScaler s;
    s.reference_resolution = {1280, 720};
    s.screen_size = {640, 720};
    // Match 0 compares widths, 640 / 1280; match 1 compares heights, 720 / 720.
    s.match = 0;
    EXPECT_FLOAT_EQ(s.scale_factor(), 0.5f);
    s.match = 1;
    EXPECT_FLOAT_EQ(s.scale_factor(), 1.0f);
    // The world origin is the middle of the screen and y points up, so the top edge, screen y 0,
    // is 720 / 2.
    const Vec3 w = s.screen_to_world({320, 0});
    EXPECT_FLOAT_EQ(w.x, 0);
    EXPECT_FLOAT_EQ(w.y, 360);
    const auto back = s.world_to_screen(w);
    EXPECT_FLOAT_EQ(back.x, 320);
    EXPECT_FLOAT_EQ(back.y, 0);
}

TEST(EngineRandom, SeedMakesRunsRepeatableAndRangeIsHalfOpen) {
    engine::Random a(42), b(42);
    bool saw_max_minus_one = false;
    for (int i = 0; i < 500; ++i) {
        const int v = a.range(5, 8);
        EXPECT_EQ(v, b.range(5, 8));
        EXPECT_GE(v, 5);
        EXPECT_LT(v, 8);
        saw_max_minus_one |= v == 7;
    }
    EXPECT_TRUE(saw_max_minus_one);
    // An empty range returns its lower bound.
    EXPECT_EQ(a.range(3, 3), 3);
}
