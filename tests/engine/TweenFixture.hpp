/*
 * Gives each test its own game, made with seed 7, and keeps the tween manager and the two nodes as
 * plain references into it. A test adds tweens, moves time on with step in frame lengths of its
 * own choosing, and reads the nodes back.
 */
#pragma once

// A game with two nodes, a and b, under its root, and the engine's tweens, for the tween tests.

#include "engine/ClassRegistry.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "support/TestGame.hpp"

#include <cmath>

#include <gtest/gtest.h>

namespace tween_testing {

using engine::Ease;
using engine::LoopType;
using engine::Node;
using engine::Sequence;
using engine::Tween;
using engine::TweenManager;
using engine::Vec3;

inline const engine::ClassRegistry kNoClasses;

inline void expect_near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline float length(Vec3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

class TweenTest : public ::testing::Test {
  protected:
    void step(float dt, int times = 1) {
        for (int i = 0; i < times; ++i)
            game->step(dt);
    }
    float ax() const { return a.local_position().x; }

    // Must stay above the members that follow: they are initialised in declaration order and all
    // three are drawn from this game.
    std::unique_ptr<engine::Game> game = testing_support::make_game(kNoClasses, 7);
    TweenManager& tweens = game->tweens();
    Node& a = game->create_node("a", *game->root());
    Node& b = game->create_node("b", *game->root());
};

} // namespace tween_testing
