// What a player can tap in the lodge, at every resting point of the walkthrough: every target
// is large enough for a finger at phone size, and no target covers part of another.

#include "app/GameRun.hpp"
#include "app/Replay.hpp"
#include "backends/headless/Harness.hpp"
#include "core/Registry.hpp"
#include "engine/Collider.hpp"
#include "engine/NodeRef.hpp"
#include "game/GameClasses.hpp"
#include "support/TestFolder.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

const std::filesystem::path kGameFolder = app::game_folder();

// The box is in world space with its sides along the axes, so boxes of nodes from different
// parents can be compared directly.
struct Target {
    engine::NodeRef node;
    engine::ColliderBox box;
};

// Walks the tree depth first and adds a node before its children. An inactive or dying node ends
// the walk for its whole branch; a node without an enabled collider is left out itself, but its
// children are still visited.
void collect(engine::NodeRef node, std::vector<Target>& out) {
    if (!node.active_in_hierarchy() || node.is_destroying())
        return;
    if (const engine::BoxCollider* c = node.collider(); c && c->enabled) {
        const engine::Affine m = node.local_to_world();
        // The box starts inside out, so the first corner sets all four sides and no made-up
        // starting value survives.
        engine::ColliderBox b{1e30f, 1e30f, -1e30f, -1e30f};
        // All four corners are transformed because a turned or mirrored node can make any of them
        // the extreme one. A collider of 100 by 40 turned by 90 degrees gives a box of 40 by 100;
        // at 45 degrees the box is larger than the collider itself.
        for (float sx : {-0.5f, 0.5f})
            for (float sy : {-0.5f, 0.5f}) {
                const engine::Vec3 w =
                    m.apply({c->offset.x + sx * c->size.x, c->offset.y + sy * c->size.y, 0});
                b.min_x = std::min(b.min_x, w.x);
                b.min_y = std::min(b.min_y, w.y);
                b.max_x = std::max(b.max_x, w.x);
                b.max_y = std::max(b.max_y, w.y);
            }
        out.push_back({node.get(), b});
    }
    for (engine::NodeRef child : node.children())
        collect(*child, out);
}

// Searching backwards from position 0 can match only at the start of the path, so this is a prefix
// test. Callers end the path with a slash: "Menu/" accepts what lies below Canvas/Menu, but
// neither the Menu node itself nor a sibling whose name merely begins the same way.
bool inside(engine::NodeRef node, std::string_view ancestor_path) {
    const std::string path = node.path();
    return path.rfind(std::string("Canvas/") + std::string(ancestor_path), 0) == 0;
}

// The arrows of the sliding box's chosen block lie over its neighbours' cells, which is where
// the next tap is meant to go.
bool sliding_box_arrow(engine::NodeRef node) {
    return inside(node, "zoom_container/zoom21/arrow_mc/");
}

// Tests both orders, because which of the two comes first depends on their place in the tree. Two
// arrows over each other are let through as well, since an arrow is itself inside zoom21.
bool arrow_over_neighbour(engine::NodeRef a, engine::NodeRef b) {
    return (sliding_box_arrow(a) && inside(b, "zoom_container/zoom21/")) ||
           (sliding_box_arrow(b) && inside(a, "zoom_container/zoom21/"));
}

constexpr float kFingertip = 88; // 44 points at phone size (640 by 360): half the canvas

// The text is also the key in the test's sets, so a target found too small at many resting points
// with the same whole-number size is reported once. Sizes are cut, not rounded: 87.9 reads as 87.
std::string describe(const Target& t) {
    return t.node->path() + " (" + std::to_string(static_cast<int>(t.box.max_x - t.box.min_x)) +
           "x" + std::to_string(static_cast<int>(t.box.max_y - t.box.min_y)) + ")";
}

// The comparisons are strict, so boxes that only share an edge, such as 0 to 10 and 10 to 20, do
// not overlap.
bool overlap(const engine::ColliderBox& a, const engine::ColliderBox& b) {
    return a.min_x < b.max_x && b.min_x < a.max_x && a.min_y < b.max_y && b.min_y < a.max_y;
}

// What can be tapped now: while the menu is open the room and the HUD take no taps.
std::vector<Target> tappable(headless::Harness& h) {
    std::vector<Target> all, out;
    collect(*h.game().root(), all);
    const bool menu_open = h.game().shared<core::Registry>().menu_open;
    for (const Target& t : all)
        if (!menu_open || inside(*t.node, "Menu/"))
            out.push_back(t);
    return out;
}

TEST(DemoTouchTargets, AtEveryRestingPointTargetsAreFingerSizedAndNoneCoversAnother) {
    headless::Harness::Options o;
    o.data_folder = testing_support::fresh_test_folder();
    headless::Harness h(game::game_classes(), o);
    ASSERT_TRUE(h.load(kGameFolder / "scene.json"));
    std::string error;
    const auto steps = app::load_replay(kGameFolder / "walkthrough.replay", error);
    ASSERT_TRUE(steps) << error;
    std::set<std::string> small, covered;
    int resting_points = 0;
    for (const app::ReplayStep& step : *steps) {
        // Steps are played one at a time on the same harness, so the game carries its state
        // forward and can be measured between them.
        ASSERT_TRUE(app::play_replay(h, {step}, error)) << error;
        if (step.kind != app::ReplayStep::Kind::Wait)
            continue;
        ++resting_points;
        const std::vector<Target> targets = tappable(h);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const Target& a = targets[i];
            // The slack absorbs rounding in the transforms: a width of 87.995 passes, 87.98 does
            // not.
            if (a.box.max_x - a.box.min_x < kFingertip - 0.01f ||
                a.box.max_y - a.box.min_y < kFingertip - 0.01f)
                small.insert(describe(a));
            // Starting after i visits each pair once and never compares a target with itself.
            for (std::size_t j = i + 1; j < targets.size(); ++j) {
                const Target& b = targets[j];
                if (overlap(a.box, b.box) && !arrow_over_neighbour(*a.node, *b.node))
                    covered.insert(describe(a) + " and " + describe(b) + ", walkthrough line " +
                                   std::to_string(step.line));
            }
        }
    }
    // Without this, a replay with no waits would leave both sets empty and the test would pass
    // having measured nothing.
    EXPECT_GT(resting_points, 50) << "the walkthrough was not played";
    std::string report;
    for (const auto& s : small)
        report += "\n  smaller than a fingertip: " + s;
    for (const auto& s : covered)
        report += "\n  overlapping: " + s;
    EXPECT_TRUE(small.empty() && covered.empty()) << report;
}

} // namespace
