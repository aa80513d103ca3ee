/*
 * Compares the broad phase with a plain test of all pairs, which serves as the reference. Both
 * results become sets of index pairs with the smaller index first, so the order in which the
 * finder reports them does not matter, but a repeated pair fails. Random scenes mix ordinary boxes
 * with extreme ones, and a second test uses infinite and huge boxes with chosen trigger flags.
 */
#include "engine/TriggerBroadPhase.hpp"

#include <algorithm>
#include <limits>
#include <random>
#include <set>
#include <utility>

#include <gtest/gtest.h>

using engine::ColliderBox;
using engine::TriggerBroadPhase;

namespace {

using PairSet = std::set<std::pair<std::uint32_t, std::uint32_t>>;

PairSet unordered(const std::vector<TriggerBroadPhase::Pair>& pairs) {
    PairSet set;
    for (const auto& p : pairs) {
        // Ordering the indices first makes 2,5 and 5,2 the same entry, so a pair reported once
        // from either side also counts as a repeat.
        const bool inserted =
            set.insert({std::min(p.first, p.second), std::max(p.first, p.second)}).second;
        EXPECT_TRUE(inserted) << "pair " << p.first << "," << p.second << " reported twice";
    }
    return set;
}

// Every pair tested, as the trigger stage once did.
PairSet every_pair(const std::vector<ColliderBox>& boxes,
                   const std::vector<std::uint8_t>& trigger) {
    PairSet set;
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        for (std::uint32_t j = i + 1; j < boxes.size(); ++j) {
            const ColliderBox& a = boxes[i];
            const ColliderBox& b = boxes[j];
            // An inactive box has min above max. Without this check, {1, 1, -1, -1} would pass the
            // overlap test against a room from -2000 to 2000.
            const bool empty = a.min_x > a.max_x || b.min_x > b.max_x;
            // The comparisons include equality, so boxes that share just an edge or a corner are a
            // pair. Two boxes without a trigger are not.
            if ((trigger[i] || trigger[j]) && !empty && a.min_x <= b.max_x && b.min_x <= a.max_x &&
                a.min_y <= b.max_y && b.min_y <= a.max_y)
                set.insert({i, j});
        }
    }
    return set;
}

PairSet broad_phase(TriggerBroadPhase& finder, const std::vector<ColliderBox>& boxes,
                    const std::vector<std::uint8_t>& trigger) {
    std::vector<TriggerBroadPhase::Pair> pairs;
    finder.find(boxes, trigger, pairs);
    return unordered(pairs);
}

ColliderBox box(float x, float y, float w, float h) {
    return {x, y, x + w, y + h};
}

} // namespace

TEST(EngineTriggerBroadPhase, FindsWhatTestingEveryPairFinds) {
    // The fixed seed makes a failing scene repeatable.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-500, 500);
    std::uniform_real_distribution<float> size(0, 40);
    std::uniform_int_distribution<int> kind(0, 19);
    TriggerBroadPhase finder; // reused across scenes, as the game reuses it across frames
    for (int scene = 0; scene < 60; ++scene) {
        std::vector<ColliderBox> boxes;
        std::vector<std::uint8_t> trigger;
        // Scenes grow from 1 box to 237.
        const int count = 1 + scene * 4;
        for (int i = 0; i < count; ++i) {
            switch (kind(random)) {
            case 0:
                boxes.push_back(box(-2000, -2000, 4000, 4000));
                break; // a whole room
            case 1:
                boxes.push_back({1, 1, -1, -1});
                break; // inactive
            case 2:
                boxes.push_back(box(place(random), place(random), 0, 0));
                break;
            case 3:
                // At this magnitude a float cannot resolve 10 units, so the box collapses to a
                // single point.
                boxes.push_back(box(3e12f, 3e12f, 10, 10));
                break; // far out of any grid
            case 4:
                boxes.push_back(box(10, 10, 10, 10));
                break; // stacked, edges touching
            case 5:
                boxes.push_back(box(20, 10, 10, 10));
                break;
            default:
                boxes.push_back(box(place(random), place(random), size(random), size(random)));
            }
            // About one box in five is a trigger.
            trigger.push_back(kind(random) < 4 ? 1 : 0);
        }
        EXPECT_EQ(broad_phase(finder, boxes, trigger), every_pair(boxes, trigger))
            << "scene " << scene;
    }
}

TEST(EngineTriggerBroadPhase, InfiniteAndHugeBoxesAndNoTriggers) {
    const float inf = std::numeric_limits<float>::infinity();
    // The second and third boxes meet only at the corner (1, 1), and the fourth lies inside the
    // third. With all flags set, the second and fourth are the one pair that does not overlap.
    const std::vector<ColliderBox> boxes = {
        {-inf, -inf, inf, inf}, box(0, 0, 1, 1), box(1, 1, 1e9f, 1e9f), box(5, 5, 1, 1)};
    TriggerBroadPhase finder;
    for (const std::vector<std::uint8_t>& trigger :
         {std::vector<std::uint8_t>{1, 0, 0, 0}, std::vector<std::uint8_t>{0, 1, 1, 0},
          std::vector<std::uint8_t>{0, 0, 0, 0}, std::vector<std::uint8_t>{1, 1, 1, 1}}) {
        EXPECT_EQ(broad_phase(finder, boxes, trigger), every_pair(boxes, trigger));
    }
}
