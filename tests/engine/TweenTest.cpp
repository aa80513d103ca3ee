#include "engine/ClassRegistry.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "support/TestGame.hpp"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using engine::Ease;
using engine::LoopType;
using engine::Node;
using engine::Sequence;
using engine::Tween;
using engine::TweenManager;
using engine::Vec3;

namespace {

const engine::ClassRegistry kNoClasses;

void expect_near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

float length(Vec3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

class TweenTest : public ::testing::Test {
  protected:
    void step(float dt, int times = 1) {
        for (int i = 0; i < times; ++i)
            game->step(dt);
    }
    float ax() const { return a.local_position().x; }

    std::unique_ptr<engine::Game> game = testing_support::make_game(kNoClasses, 7);
    TweenManager& tweens = game->tweens();
    Node& a = game->create_node("a", *game->root());
    Node& b = game->create_node("b", *game->root());
};

// --- time -----------------------------------------------------------------------------------

using TweenTime = TweenTest;

TEST_F(TweenTime, ExactDurationReachesTheTargetAndRunsTheCallback) {
    int calls = 0;
    const Tween t = tweens.move_local(a, {3, -2, 1}, 0.1f).on_complete([&] { ++calls; });
    step(0.1f);
    EXPECT_EQ(a.local_position(), (Vec3{3, -2, 1}));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(t.valid());
    step(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTime, UnsetEaseIsOutQuad) {
    tweens.move_local_x(a, 10, 1);
    tweens.move_local_x(b, 10, 1).ease(Ease::Linear);
    step(0.5f);
    EXPECT_FLOAT_EQ(ax(), 7.5f); // 1 - (1 - 0.5)^2
    EXPECT_FLOAT_EQ(b.local_position().x, 5);
}

TEST_F(TweenTime, RunsOnScaledTimeAndStandsStillAtZero) {
    int calls = 0;
    const Tween t = tweens.move_local_x(a, 10, 1).ease(Ease::Linear).on_complete([&] { ++calls; });
    game->set_time_scale(0);
    step(0.1f, 30);
    EXPECT_EQ(ax(), 0);
    EXPECT_EQ(t.elapsed(), 0);
    EXPECT_EQ(calls, 0);
    game->set_time_scale(0.5f);
    step(0.5f);
    EXPECT_FLOAT_EQ(ax(), 2.5f);
}

TEST_F(TweenTime, FrameStepsThatAddUpToTheDurationFinishIt) {
    int calls = 0;
    tweens.move_local_x(a, 10, 1).on_complete([&] { ++calls; });
    step(1.0f / 60, 59);
    EXPECT_EQ(calls, 0);
    step(1.0f / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ax(), 10);
}

TEST_F(TweenTime, StartValueIsReadWhenTheDelayEndsAndOvershootCarries) {
    tweens.move_local_x(a, 10, 1).delay(0.5f).ease(Ease::Linear);
    a.set_local_position({4, 0, 0});
    step(0.25f);
    EXPECT_EQ(ax(), 4);
    a.set_local_position({6, 0, 0}); // moved again while the tween waits
    step(0.75f);                     // 0.25 s of delay left, then half of the play
    EXPECT_FLOAT_EQ(ax(), 8);
}

TEST_F(TweenTime, TweenCreatedDuringAnUpdateStartsAtTheNextOne) {
    Tween second;
    tweens.move_local_x(a, 1, 0.1f).on_complete([&] {
        second = tweens.move_local_y(b, 10, 1).ease(Ease::Linear);
    });
    step(0.1f);
    ASSERT_TRUE(second.valid());
    EXPECT_EQ(b.local_position().y, 0);
    EXPECT_EQ(second.elapsed(), 0);
    step(0.5f);
    EXPECT_FLOAT_EQ(b.local_position().y, 5);
}

TEST_F(TweenTime, TweensRunInTheOrderTheyWereMadeWhateverSlotTheyReuse) {
    // Two finished tweens leave their slots free, the later one on top.
    tweens.move_local_x(b, 1, 0.1f);
    tweens.move_local_y(b, 1, 0.2f);
    step(0.1f, 2);
    ASSERT_EQ(tweens.active_count(), 0);
    // "At once, then over 0.4 s": the second reads its start after the first has set it.
    engine::Sprite& sprite = a.add_sprite();
    tweens.fade_sprite(a, 0.4f, 0);
    tweens.fade_sprite(a, 1, 0.4f).ease(Ease::Linear);
    step(0.1f);
    EXPECT_FLOAT_EQ(sprite.color.a, 0.55f);
}

TEST_F(TweenTime, ZeroOrNegativeDurationReachesTheTargetAtTheNextUpdate) {
    int calls = 0;
    tweens.scale(a, 0.3f, 0).on_complete([&] { ++calls; });
    tweens.move_local_y(b, 800, -1);
    EXPECT_EQ(a.local_scale(), (Vec3{1, 1, 1}));
    step(0.02f);
    EXPECT_EQ(a.local_scale(), (Vec3{0.3f, 0.3f, 0.3f}));
    EXPECT_EQ(b.local_position().y, 800);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTime, GoesOnWhileTheNodeIsInactive) {
    tweens.move_local_x(a, 10, 1).ease(Ease::Linear);
    a.set_active(false);
    step(0.5f);
    EXPECT_FLOAT_EQ(ax(), 5);
}

TEST_F(TweenTime, ALongHitchOnAnEndlessTweenKeepsItsPhase) {
    // 1000.1 s over a 0.4 s yoyo: 2500 loops (even, so forward again) and 0.1 s into the next.
    tweens.move_local_x(a, 10, 0.4f).loops(-1, LoopType::Yoyo).ease(Ease::Linear);
    step(1000.1f);
    EXPECT_NEAR(ax(), 2.5f, 0.05f);
}

TEST_F(TweenTime, EndlessLoopShorterThanTheTimeToleranceStillEndsTheUpdate) {
    tweens.move_local_x(a, 10, 1e-6f).loops(-1, LoopType::Yoyo).ease(Ease::Linear);
    tweens.move_local_y(a, 10, 1e-6f).loops(-1, LoopType::Restart).ease(Ease::Linear);
    step(1.0f / 60, 3);
    EXPECT_GE(ax(), 0);
    EXPECT_LE(ax(), 10);
}

// --- loops ----------------------------------------------------------------------------------

struct LoopCase {
    const char* name;
    int count;
    LoopType type;
    float step; // one update of this many seconds, over a 0.4 s linear move from 0 to 10
    float x;
    bool completed;
};

const LoopCase kLoopCases[] = {
    {"RestartCarriesOvershoot", 3, LoopType::Restart, 0.5f, 2.5f, false},
    {"YoyoCarriesOvershoot", 3, LoopType::Yoyo, 0.5f, 7.5f, false},
    {"RestartEndsOnTheTarget", 2, LoopType::Restart, 0.8f, 10, true},
    {"YoyoEvenCountEndsOnTheStart", 2, LoopType::Yoyo, 0.8f, 0, true},
    {"YoyoOddCountEndsOnTheTarget", 3, LoopType::Yoyo, 1.2f, 10, true},
    {"EndlessRestartGoesOn", -1, LoopType::Restart, 4.1f, 2.5f, false},
    {"EndlessYoyoGoesOn", -1, LoopType::Yoyo, 4.3f, 7.5f, false},
    {"ZeroCountPlaysOnce", 0, LoopType::Restart, 0.5f, 10, true},
};

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {
  protected:
    // Plays the case's time in `steps` equal updates; checks the position and completions.
    void play_in_steps(int steps) {
        const LoopCase& c = GetParam();
        int completions = 0;
        tweens.move_local_x(a, 10, 0.4f).ease(Ease::Linear).loops(c.count, c.type).on_complete([&] {
            ++completions;
        });
        step(c.step / static_cast<float>(steps), steps);
        EXPECT_NEAR(ax(), c.x, 1e-3f);
        EXPECT_EQ(completions, c.completed ? 1 : 0);
    }
};

TEST_P(TweenLoops, OneLongStep) {
    play_in_steps(1);
}

TEST_P(TweenLoops, ManySmallSteps) {
    play_in_steps(static_cast<int>(std::lround(GetParam().step / 0.05f)));
}

INSTANTIATE_TEST_SUITE_P(Tween, TweenLoops, ::testing::ValuesIn(kLoopCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- moves and scales -----------------------------------------------------------------------

using TweenMove = TweenTest;

TEST_F(TweenMove, TwoAxesMoveIndependently) {
    a.set_local_position({1, 2, 3});
    tweens.move_local_x(a, 10, 1).ease(Ease::Linear);
    tweens.move_local_y(a, 20, 1).ease(Ease::Linear);
    step(0.5f);
    expect_near(a.local_position(), {5.5f, 11, 3});
    step(0.5f);
    EXPECT_EQ(a.local_position(), (Vec3{10, 20, 3}));
}

TEST_F(TweenMove, RelativeTargetIsAnOffsetFromTheStart) {
    a.set_local_position({2, 2, 0});
    tweens.move_local(a, {1, -1, 0}, 0.5f).relative();
    tweens.move_local_z(b, 4, 0.5f).relative();
    step(0.5f);
    EXPECT_EQ(a.local_position(), (Vec3{3, 1, 0}));
    EXPECT_EQ(b.local_position(), (Vec3{0, 0, 4}));
}

TEST_F(TweenMove, WorldMoveUnderAMovedAndScaledParent) {
    b.set_local_position({5, 0, 0});
    b.set_local_scale({2, 2, 1});
    Node& child = game->create_node("child", b);
    tweens.move_world(child, {9, 4, 0}, 1);
    step(1);
    expect_near(child.world_position(), {9, 4, 0});
    expect_near(child.local_position(), {2, 2, 0});
}

TEST_F(TweenMove, ScaleToAVectorAndToOneNumber) {
    tweens.scale(a, {0.9f, 0.9f, 1}, 0.1f);
    tweens.scale(b, 100, 0.1f);
    step(0.1f);
    EXPECT_EQ(a.local_scale(), (Vec3{0.9f, 0.9f, 1}));
    EXPECT_EQ(b.local_scale(), (Vec3{100, 100, 100}));
}

// --- rotation -------------------------------------------------------------------------------

void expect_degrees(float actual, float expected) {
    EXPECT_GE(actual, 0);
    EXPECT_LT(actual, 360);
    EXPECT_NEAR(std::remainder(actual - expected, 360.0f), 0, 1e-3f) << actual;
}

struct TurnCase {
    const char* name;
    float from, to;
    float halfway; // read back, linear ease
    float end;     // read back
};

const TurnCase kTurns[] = {
    {"ZeroToMinus45", 0, -45, 337.5f, 315},
    {"Minus45ToTheRight", 315, 270, 292.5f, 270},
    {"AcrossZeroUpward", 350, 10, 0, 10},
    {"AcrossZeroDownward", 10, 350, 0, 350},
    {"HalfTurnGoesThePositiveWay", 0, 180, 90, 180},
    {"FullTurnMeansNoTurn", 90, 450, 90, 90},
    {"TargetBeyondTwoTurns", 0, 750, 15, 30},
};

class TweenRotate : public TweenTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TweenRotate, TakesTheShortestWayAndReadsBackNormalised) {
    const TurnCase& c = GetParam();
    a.set_local_euler({0, 0, c.from});
    tweens.rotate(a, {0, 0, c.to}, 1).ease(Ease::Linear);
    step(0.5f);
    expect_degrees(a.local_euler().z, c.halfway);
    step(0.5f);
    EXPECT_FLOAT_EQ(a.local_euler().z, c.end);
}

INSTANTIATE_TEST_SUITE_P(Tween, TweenRotate, ::testing::ValuesIn(kTurns),
                         [](const auto& info) { return std::string(info.param.name); });

using TweenRotation = TweenTest;

TEST_F(TweenRotation, DialStepsOfMinus45ReadBackInOrder) {
    const float targets[] = {-45, 270, 225};
    const float readings[] = {315, 270, 225};
    for (int i = 0; i < 3; ++i) {
        tweens.rotate(a, {0, 0, targets[i]}, 0.2f).ease(Ease::Linear);
        step(0.1f);
        expect_degrees(a.local_euler().z, readings[i] + 22.5f); // still on its way down
        step(0.1f);
        EXPECT_FLOAT_EQ(a.local_euler().z, readings[i]);
    }
}

TEST_F(TweenRotation, RelativeRotationTurnsByTheWholeOffset) {
    tweens.rotate(a, {0, 0, 360}, 1).relative().ease(Ease::Linear);
    step(0.5f);
    expect_degrees(a.local_euler().z, 180);
    step(0.5f);
    expect_degrees(a.local_euler().z, 0);
}

TEST_F(TweenRotation, EachAxisTurnsOnItsOwn) {
    tweens.rotate(a, {90, 0, -90}, 1).ease(Ease::Linear);
    step(0.5f);
    expect_degrees(a.local_euler().x, 45);
    expect_degrees(a.local_euler().y, 0);
    expect_degrees(a.local_euler().z, 315);
}

// --- shake ----------------------------------------------------------------------------------

using TweenShake = TweenTest;

TEST_F(TweenShake, StaysWithinTheStrengthAndReturnsToTheStart) {
    a.set_local_position({1, 2, 3});
    tweens.shake_position(a, 0.5f, {0.1f, 0.2f, 0});
    float farthest = 0;
    for (int i = 0; i < 9; ++i) {
        step(0.05f);
        const Vec3 offset = a.local_position() - Vec3{1, 2, 3};
        EXPECT_LE(std::fabs(offset.x), 0.1f + 1e-5f);
        EXPECT_LE(std::fabs(offset.y), 0.2f + 1e-5f);
        EXPECT_EQ(offset.z, 0);
        farthest = std::max(farthest, length(offset));
    }
    EXPECT_GT(farthest, 0.02f);
    step(0.05f);
    EXPECT_EQ(a.local_position(), (Vec3{1, 2, 3}));
}

std::vector<Vec3> shake_path(std::uint32_t seed) {
    auto g = testing_support::make_game(kNoClasses, seed);
    Node& n = g->create_node("n", *g->root());
    g->tweens().shake_position(n, 0.5f, {0.1f, 0.1f, 0.1f});
    std::vector<Vec3> path;
    for (int i = 0; i < 10; ++i) {
        g->step(0.05f);
        path.push_back(n.local_position());
    }
    return path;
}

TEST_F(TweenShake, SameSeedSameShakeOtherSeedOtherShake) {
    EXPECT_EQ(shake_path(7), shake_path(7));
    EXPECT_NE(shake_path(7), shake_path(8));
}

struct ShakePointCase {
    const char* name;
    bool fade_out;
    float amplitude[9]; // offset length at 0.1, 0.2, ..., 0.9 s of a 1 s shake
};

const ShakePointCase kShakePoints[] = {
    {"FadingOut", true, {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f}},
    {"Steady", false, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
};

class TweenShakePoints : public TweenTest, public ::testing::WithParamInterface<ShakePointCase> {};

TEST_P(TweenShakePoints, TurningPointsHaveTheExpectedAmplitude) {
    const ShakePointCase& c = GetParam();
    // Vibrato 10 over 1 s: ten shakes, turning at every tenth of a second.
    tweens.shake_position(a, 1, {1, 1, 0}, 10, 90, c.fade_out).ease(Ease::Linear);
    for (float expected : c.amplitude) {
        step(0.1f);
        EXPECT_NEAR(length(a.local_position()), expected, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Tween, TweenShakePoints, ::testing::ValuesIn(kShakePoints),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenShake, WithoutRandomnessEachShakeHeadsOppositeToTheLast) {
    tweens.shake_position(a, 1, {1, 1, 0}, 10, 0, false).ease(Ease::Linear);
    step(0.1f);
    Vec3 last = a.local_position();
    for (int i = 0; i < 8; ++i) {
        step(0.1f);
        expect_near(a.local_position(), last * -1, 1e-3f);
        last = a.local_position();
    }
}

// --- alpha and fill -------------------------------------------------------------------------

struct PartCase {
    const char* name;
    void (*add)(Node&);
    Tween (*make)(TweenManager&, Node&, float to, float seconds);
    float (*read)(const Node&);
};

const PartCase kParts[] = {
    {"SpriteAlpha", [](Node& n) { n.add_sprite(); },
     [](TweenManager& m, Node& n, float to, float s) { return m.fade_sprite(n, to, s); },
     [](const Node& n) { return n.sprite()->color.a; }},
    {"ImageAlpha", [](Node& n) { n.add_image(); },
     [](TweenManager& m, Node& n, float to, float s) { return m.fade_image(n, to, s); },
     [](const Node& n) { return n.image()->color.a; }},
    {"ImageFill", [](Node& n) { n.add_image(); },
     [](TweenManager& m, Node& n, float to, float s) { return m.fill_image(n, to, s); },
     [](const Node& n) { return n.image()->fill_amount; }},
    {"TextAlpha", [](Node& n) { n.add_text(); },
     [](TweenManager& m, Node& n, float to, float s) { return m.fade_text(n, to, s); },
     [](const Node& n) { return n.text()->color.a; }},
};

class TweenParts : public TweenTest, public ::testing::WithParamInterface<PartCase> {};

TEST_P(TweenParts, FadesFromTheCurrentValueToTheTarget) {
    const PartCase& c = GetParam();
    c.add(a);
    c.make(tweens, a, 0.2f, 1).ease(Ease::Linear);
    step(0.5f);
    EXPECT_FLOAT_EQ(c.read(a), 0.6f);
    step(0.5f);
    EXPECT_FLOAT_EQ(c.read(a), 0.2f);
}

TEST_P(TweenParts, NodeWithoutThePartIsLeftAloneAndTheTweenStillCompletes) {
    const PartCase& c = GetParam();
    int calls = 0;
    const std::size_t lines = game->log().lines().size();
    c.make(tweens, a, 0.2f, 0.5f).on_complete([&] { ++calls; });
    step(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a.sprite(), nullptr);
    EXPECT_EQ(a.image(), nullptr);
    EXPECT_EQ(a.text(), nullptr);
    EXPECT_EQ(game->log().lines().size(), lines);
}

TEST_P(TweenParts, OvershootingEaseStaysWithinZeroAndOne) {
    const PartCase& c = GetParam();
    c.add(a);
    c.make(tweens, a, 0, 1).ease(Ease::InBack);              // would dip above 1 first
    c.make(tweens, a, 1, 1).ease(Ease::OutElastic).delay(1); // would swing past 1
    for (int i = 0; i < 40; ++i) {
        step(0.05f);
        EXPECT_GE(c.read(a), 0);
        EXPECT_LE(c.read(a), 1);
    }
    EXPECT_EQ(c.read(a), 1);
}

INSTANTIATE_TEST_SUITE_P(Tween, TweenParts, ::testing::ValuesIn(kParts),
                         [](const auto& info) { return std::string(info.param.name); });

// --- sequences ------------------------------------------------------------------------------

using TweenSequence = TweenTest;

TEST_F(TweenSequence, AppendedTweensPlayOneAfterTheOther) {
    Sequence s = tweens.sequence();
    s.append(tweens.move_local_x(a, 10, 1).ease(Ease::Linear))
        .append(tweens.move_local_y(a, 4, 1).ease(Ease::Linear));
    EXPECT_FLOAT_EQ(s.duration(), 2);
    step(0.5f);
    expect_near(a.local_position(), {5, 0, 0});
    step(1);
    expect_near(a.local_position(), {10, 2, 0});
    step(0.5f);
    EXPECT_EQ(a.local_position(), (Vec3{10, 4, 0}));
    EXPECT_FALSE(s.valid());
}

TEST_F(TweenSequence, JoinStartsWithTheLastOneAndInsertAtItsTime) {
    Sequence s = tweens.sequence();
    s.append(tweens.move_local_x(a, 10, 1).ease(Ease::Linear))
        .join(tweens.move_local_y(a, 10, 1).ease(Ease::Linear))
        .insert(0.5f, tweens.move_local_x(b, 10, 1).ease(Ease::Linear))
        .append(tweens.move_local_y(b, 10, 1).ease(Ease::Linear));
    EXPECT_FLOAT_EQ(s.duration(), 2.5f); // the last append follows the insert's end
    step(0.75f);
    expect_near(a.local_position(), {7.5f, 7.5f, 0});
    expect_near(b.local_position(), {2.5f, 0, 0});
    step(1.25f);
    expect_near(b.local_position(), {10, 5, 0});
}

TEST_F(TweenSequence, IntervalHoldsBetweenTwoFades) {
    engine::Sprite& sprite = a.add_sprite();
    sprite.color.a = 0;
    Sequence s = tweens.sequence();
    s.append(tweens.fade_sprite(a, 1, 0.1f))
        .append_interval(0.1f)
        .append(tweens.fade_sprite(a, 0, 0.1f))
        .keep();
    step(0.1f);
    EXPECT_EQ(sprite.color.a, 1);
    step(0.1f);
    EXPECT_EQ(sprite.color.a, 1);
    step(0.1f);
    EXPECT_EQ(sprite.color.a, 0);
    EXPECT_TRUE(s.is_complete());
}

TEST_F(TweenSequence, CallbacksOfChildrenAndSequenceRunInTimeOrder) {
    std::vector<std::string> calls;
    Sequence s = tweens.sequence();
    s.append(tweens.move_local_x(a, 10, 1).on_complete([&] { calls.push_back("x"); }))
        .append_callback([&] { calls.push_back("point"); })
        .append(tweens.move_local_y(a, 10, 1).on_complete([&] { calls.push_back("y"); }))
        .on_complete([&] { calls.push_back("sequence"); });
    step(0.5f);
    EXPECT_TRUE(calls.empty());
    step(5); // one step across everything keeps the order
    EXPECT_EQ(calls, (std::vector<std::string>{"x", "point", "y", "sequence"}));
}

TEST_F(TweenSequence, LaterTweenReadsItsStartWhenTheSequenceReachesIt) {
    Sequence s = tweens.sequence();
    s.append(tweens.scale(a, 2, 1).ease(Ease::Linear))
        .append(tweens.scale(a, 1, 1).ease(Ease::Linear));
    step(1.5f);
    expect_near(a.local_scale(), {1.5f, 1.5f, 1.5f});
}

TEST_F(TweenSequence, ZeroLengthSetsThenAGrowBack) {
    // An entrance: set to 30 % at once (twice), then grow back to full size over 0.7 s.
    a.set_local_scale({0, 0, 0});
    Sequence s = tweens.sequence();
    s.append(tweens.scale(a, {0.3f, 0.3f, 1}, 0))
        .append(tweens.scale(a, {0.3f, 0.3f, 1}, 0))
        .append(tweens.scale(a, {1, 1, 1}, 0.7f).ease(Ease::Linear));
    step(0.07f);
    expect_near(a.local_scale(), {0.37f, 0.37f, 1});
    step(0.63f);
    EXPECT_EQ(a.local_scale(), (Vec3{1, 1, 1}));
}

TEST_F(TweenSequence, TweenInASequenceNoLongerRunsOnItsOwn) {
    Tween child = tweens.move_local_x(a, 10, 1).ease(Ease::Linear);
    Sequence s = tweens.sequence();
    s.append(child);
    s.pause();
    step(0.5f);
    EXPECT_EQ(ax(), 0);
    EXPECT_FALSE(child.is_playing());
    s.play();
    child.pause(); // the sequence drives it
    step(0.5f);
    EXPECT_FLOAT_EQ(ax(), 5);
}

TEST_F(TweenSequence, RestartLoopsJumpBackToTheStartValues) {
    Sequence s = tweens.sequence();
    s.append(tweens.move_local_x(a, 10, 1).ease(Ease::Linear))
        .append(tweens.move_local_y(a, 10, 1).ease(Ease::Linear))
        .loops(2, LoopType::Restart);
    step(2.5f);
    expect_near(a.local_position(), {5, 0, 0});
    step(1.5f);
    EXPECT_EQ(a.local_position(), (Vec3{10, 10, 0}));
    EXPECT_FALSE(s.valid());
}

TEST_F(TweenSequence, YoyoLoopsPlayTheWholeSequenceBackwards) {
    int completions = 0;
    Sequence s = tweens.sequence();
    s.append(tweens.move_local_x(a, 10, 1).ease(Ease::Linear))
        .append(tweens.move_local_y(a, 10, 1).ease(Ease::Linear))
        .loops(2, LoopType::Yoyo)
        .on_complete([&] { ++completions; });
    step(2.5f);
    expect_near(a.local_position(), {10, 5, 0});
    step(1);
    expect_near(a.local_position(), {5, 0, 0});
    step(0.5f);
    EXPECT_EQ(a.local_position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenSequence, PointCallbackRunsOnEveryForwardLoop) {
    int points = 0;
    int completions = 0;
    Sequence s = tweens.sequence();
    s.append(tweens.move_local_x(a, 10, 0.2f))
        .append_callback([&] { ++points; })
        .loops(3, LoopType::Restart)
        .on_complete([&] { ++completions; });
    step(0.1f, 6);
    EXPECT_EQ(points, 3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenSequence, EndlessKeptPulseRestartsFromItsStartScale) {
    Sequence pulse = tweens.sequence();
    pulse.append(tweens.scale(a, {1.15f, 1.15f, 1}, 0.5f))
        .append(tweens.scale(a, {1, 1, 1}, 0.5f))
        .loops(-1, LoopType::Yoyo)
        .keep();
    step(0.3f, 9); // on its third loop, part way back down
    EXPECT_TRUE(pulse.is_playing());
    EXPECT_NE(a.local_scale(), (Vec3{1, 1, 1}));
    pulse.restart();
    EXPECT_EQ(a.local_scale(), (Vec3{1, 1, 1}));
    step(0.25f);
    EXPECT_GT(a.local_scale().x, 1);
}

TEST_F(TweenSequence, RefusesWhatCannotBePutIn) {
    Sequence s = tweens.sequence();
    Sequence other = tweens.sequence();
    Tween move = tweens.move_local_x(a, 10, 1);
    s.append(move).append(move).append(other).append(s).append(Tween{});
    EXPECT_FLOAT_EQ(s.duration(), 1);
    Tween lone = tweens.move_local_y(a, 5, 1);
    Sequence(&tweens, lone.handle()).append(tweens.move_local_z(b, 5, 1)); // not a sequence
    EXPECT_FLOAT_EQ(lone.duration(), 1);
    step(1);
    EXPECT_EQ(a.local_position(), (Vec3{10, 5, 0}));
    EXPECT_EQ(b.local_position().z, 5); // refused, so it ran on its own
    EXPECT_FALSE(move.valid());         // ended with its sequence
}

TEST_F(TweenSequence, KillingAChildTakesItOut) {
    Tween first = tweens.move_local_x(a, 10, 1).ease(Ease::Linear);
    Sequence s = tweens.sequence();
    s.append(first).append(tweens.move_local_y(a, 10, 1).ease(Ease::Linear));
    first.kill();
    step(1.5f);
    expect_near(a.local_position(), {0, 5, 0});
    EXPECT_TRUE(s.valid());
}

TEST_F(TweenSequence, EmptySequenceCompletesAtTheNextUpdate) {
    int completions = 0;
    tweens.sequence().on_complete([&] { ++completions; });
    step(0.01f);
    EXPECT_EQ(completions, 1);
}

// --- killing and forgetting -----------------------------------------------------------------

using TweenKill = TweenTest;

TEST_F(TweenKill, ByNodeEndsItsTweensAndTheSequencesHoldingOne) {
    const Tween on_a = tweens.move_local_x(a, 10, 1);
    const Tween also_on_a = tweens.scale(a, 2, 1);
    const Tween on_b = tweens.move_local_x(b, 10, 1).ease(Ease::Linear);
    Tween b_in_sequence = tweens.move_local_y(b, 10, 1);
    Sequence mixed = tweens.sequence();
    mixed.append(b_in_sequence).join(tweens.move_local_y(a, 10, 1));
    EXPECT_EQ(tweens.count(a), 3);
    EXPECT_EQ(tweens.kill(a), 3);
    EXPECT_FALSE(on_a.valid());
    EXPECT_FALSE(also_on_a.valid());
    EXPECT_FALSE(mixed.valid());
    EXPECT_FALSE(b_in_sequence.valid());
    EXPECT_TRUE(on_b.valid());
    EXPECT_EQ(tweens.count(a), 0);
    step(0.5f);
    EXPECT_EQ(a.local_position(), (Vec3{}));
    expect_near(b.local_position(), {5, 0, 0});
}

TEST_F(TweenKill, ByNodeMatchesASequenceTarget) {
    Sequence s = tweens.sequence();
    s.append(tweens.move_local_x(b, 10, 1)).target(a);
    EXPECT_EQ(tweens.count(a), 1);
    EXPECT_EQ(tweens.kill(a), 1);
    EXPECT_FALSE(s.valid());
}

TEST_F(TweenKill, CompletingJumpsToTheEndAndRunsTheCallback) {
    int calls = 0;
    tweens.move_local(a, {10, 5, 0}, 1).delay(2).on_complete([&] { ++calls; });
    step(0.5f);
    EXPECT_EQ(tweens.kill(a, true), 1);
    EXPECT_EQ(a.local_position(), (Vec3{10, 5, 0}));
    EXPECT_EQ(calls, 1);
    step(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenKill, TweenMadeByACallbackDuringTheKillSurvivesIt) {
    Tween next;
    tweens.move_local_x(a, 10, 1).on_complete([&] { next = tweens.move_local_y(a, 5, 1); });
    EXPECT_EQ(tweens.kill(a, true), 1);
    EXPECT_TRUE(next.valid());
    step(1);
    EXPECT_EQ(a.local_position(), (Vec3{10, 5, 0}));
}

TEST_F(TweenKill, CompletingASequenceRunsTheCallbacksNotYetRun) {
    std::vector<std::string> calls;
    Sequence s = tweens.sequence();
    s.append(tweens.move_local_x(a, 10, 1).on_complete([&] { calls.push_back("x"); }))
        .append_callback([&] { calls.push_back("point"); })
        .append(tweens.move_local_y(a, 10, 1).on_complete([&] { calls.push_back("y"); }))
        .on_complete([&] { calls.push_back("sequence"); });
    step(1.5f);
    s.kill(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"x", "point", "y", "sequence"}));
    EXPECT_EQ(a.local_position(), (Vec3{10, 10, 0}));
}

TEST_F(TweenKill, CompletingAYoyoWithAnEvenCountEndsOnTheStart) {
    tweens.move_local_x(a, 10, 1).loops(4, LoopType::Yoyo);
    step(0.5f);
    tweens.kill(a, true);
    EXPECT_EQ(ax(), 0);
}

TEST_F(TweenKill, ForgetSubtreeDropsSilently) {
    Node& child = game->create_node("child", a);
    int calls = 0;
    const auto count_call = [&] { ++calls; };
    const Tween on_a = tweens.move_local_x(a, 10, 1).on_complete(count_call);
    const Tween on_child = tweens.scale(child, 2, 1).on_complete(count_call);
    Sequence holding = tweens.sequence();
    holding.append(tweens.move_local_x(b, 10, 1)).append(tweens.move_local_y(child, 1, 1));
    holding.on_complete(count_call);
    const Tween on_b = tweens.move_local_y(b, 10, 0.5f);
    tweens.forget_subtree(a);
    EXPECT_FALSE(on_a.valid());
    EXPECT_FALSE(on_child.valid());
    EXPECT_FALSE(holding.valid());
    EXPECT_TRUE(on_b.valid());
    step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(b.local_position(), (Vec3{0, 10, 0}));
}

TEST_F(TweenKill, DestroyingTheNodeDropsItsTweensWithoutCallbacks) {
    int calls = 0;
    const Tween t = tweens.move_local_x(a, 10, 1).on_complete([&] { ++calls; });
    game->destroy(a);
    step(0.1f);
    EXPECT_FALSE(t.valid());
    step(2);
    EXPECT_EQ(calls, 0);
}

class Owner : public engine::Component {};

TEST_F(TweenKill, ForgetOwnerDropsItsTweensAndSequencesHoldingOne) {
    Owner owner;
    int calls = 0;
    const Tween owned = tweens.move_local_x(a, 10, 1).owner(owner).on_complete([&] { ++calls; });
    Sequence s = tweens.sequence();
    s.append(tweens.move_local_y(b, 10, 1).owner(owner)).on_complete([&] { ++calls; });
    const Tween free_one = tweens.move_local_x(b, 10, 1);
    tweens.forget_owner(owner);
    EXPECT_FALSE(owned.valid());
    EXPECT_FALSE(s.valid());
    EXPECT_TRUE(free_one.valid());
    step(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenKill, StaleHandleDoesNothingToTheTweenInItsSlot) {
    Tween stale = tweens.move_local_x(a, 10, 0.1f);
    step(0.1f);
    ASSERT_FALSE(stale.valid());
    int calls = 0;
    const Tween fresh =
        tweens.move_local_x(b, 10, 1).ease(Ease::Linear).on_complete([&] { ++calls; });
    ASSERT_EQ(fresh.handle().index, stale.handle().index); // the slot is reused
    stale.pause();
    stale.restart();
    stale.play_backwards();
    stale.delay(5).ease(Ease::InBack).loops(3).keep().on_complete(nullptr);
    stale.kill(true);
    EXPECT_FALSE(stale.is_playing());
    EXPECT_FALSE(stale.is_complete());
    EXPECT_EQ(stale.elapsed(), 0);
    EXPECT_EQ(stale.duration(), 0);
    step(0.5f);
    EXPECT_FLOAT_EQ(b.local_position().x, 5);
    step(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(fresh.valid());
}

TEST_F(TweenKill, DefaultHandleDoesNothing) {
    Tween none;
    none.kill(true);
    none.restart();
    EXPECT_FALSE(none.valid());
    Sequence empty;
    empty.append(tweens.move_local_x(a, 1, 0.1f)).append_interval(1);
    EXPECT_FALSE(empty.valid());
    step(0.1f);
    EXPECT_EQ(ax(), 1);
}

// --- callbacks that change the tweens -------------------------------------------------------

using TweenCallback = TweenTest;

TEST_F(TweenCallback, KillsTweensBeforeAndAfterItselfDuringTheUpdate) {
    const Tween before = tweens.move_local_x(a, 10, 1).ease(Ease::Linear);
    Tween after;
    tweens.move_local_y(a, 1, 0.1f).on_complete([&] {
        tweens.kill(b);
        Tween(before).kill();
    });
    after = tweens.move_local_x(b, 10, 1);
    step(0.1f);
    EXPECT_FALSE(before.valid());
    EXPECT_FALSE(after.valid());
    EXPECT_FLOAT_EQ(ax(), 1); // it had advanced before the callback ran
    EXPECT_EQ(b.local_position().x, 0);
    EXPECT_EQ(tweens.active_count(), 0);
}

TEST_F(TweenCallback, KillsItsOwnKeptTweenAndStillUsesWhatItHolds) {
    Tween self;
    std::vector<std::string> said;
    // A capture too big for the callback's inline storage: killing the tween must not free it
    // while it runs.
    const std::string words = "a sentence long enough to live on the heap";
    self = tweens.move_local_x(a, 1, 0.1f).keep().on_complete([&self, &said, words] {
        self.kill();
        said.push_back(words);
    });
    step(0.1f);
    EXPECT_FALSE(self.valid());
    EXPECT_EQ(said, std::vector<std::string>{words});
    EXPECT_EQ(ax(), 1);
}

TEST_F(TweenCallback, CreatesManyTweensWhileThePoolIsWalked) {
    std::vector<Tween> made;
    tweens.move_local_x(a, 1, 0.1f).on_complete([&] {
        for (int i = 0; i < 500; ++i)
            made.push_back(tweens.move_local_y(b, static_cast<float>(i), 1));
    });
    tweens.move_local_x(b, 3, 0.2f);
    step(0.1f);
    ASSERT_EQ(made.size(), 500u);
    for (const Tween& t : made)
        EXPECT_EQ(t.elapsed(), 0);
    step(0.1f);
    EXPECT_EQ(b.local_position().x, 3);
    for (const Tween& t : made)
        EXPECT_FLOAT_EQ(t.elapsed(), 0.1f);
}

TEST_F(TweenCallback, RestartsItsOwnTween) {
    int plays = 0;
    Tween self;
    self = tweens.move_local_x(a, 10, 0.1f).on_complete([&] {
        if (++plays < 3)
            self.restart();
    });
    step(0.1f, 5);
    EXPECT_EQ(plays, 3);
    EXPECT_FALSE(self.valid());
}

TEST_F(TweenCallback, ChildCallbackKillsItsSequence) {
    int later = 0;
    Sequence s = tweens.sequence();
    s.append(tweens.move_local_x(a, 10, 0.1f).on_complete([&] { s.kill(); }))
        .append(tweens.move_local_y(a, 10, 0.1f).on_complete([&] { ++later; }))
        .on_complete([&] { ++later; });
    step(1);
    EXPECT_FALSE(s.valid());
    EXPECT_EQ(later, 0);
    EXPECT_EQ(a.local_position(), (Vec3{10, 0, 0}));
}

TEST_F(TweenCallback, ChildCallbackGrowsThePoolWhileItsSequenceRuns) {
    std::vector<Tween> made;
    int later = 0;
    Sequence s = tweens.sequence();
    s.append(tweens.move_local_x(a, 10, 0.1f).on_complete([&] {
         for (int i = 0; i < 300; ++i)
             made.push_back(tweens.move_local_z(b, 1, 1));
     }))
        .append(tweens.move_local_y(a, 10, 0.1f).on_complete([&] { ++later; }))
        .on_complete([&] { ++later; });
    step(1);
    EXPECT_EQ(later, 2);
    EXPECT_EQ(a.local_position(), (Vec3{10, 10, 0}));
    EXPECT_EQ(made.size(), 300u);
}

TEST_F(TweenCallback, KillByNodeWithCompleteFromACallback) {
    int calls = 0;
    tweens.move_local_x(b, 10, 5).on_complete([&] { ++calls; });
    tweens.move_local_x(a, 1, 0.1f).on_complete([&] { tweens.kill(b, true); });
    step(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(b.local_position().x, 10);
}

TEST_F(TweenCallback, UpdateCalledFromACallbackDoesNothing) {
    tweens.move_local_x(b, 10, 1).ease(Ease::Linear);
    tweens.move_local_x(a, 1, 0.1f).on_complete([&] { tweens.update(0.5f); });
    step(0.1f);
    EXPECT_FLOAT_EQ(b.local_position().x, 1);
}

// --- kept tweens and controls ---------------------------------------------------------------

using TweenKeep = TweenTest;

TEST_F(TweenKeep, CompletedKeptTweenStaysValidAndRestartsFromItsFirstStart) {
    int calls = 0;
    Tween t = tweens.move_local_x(a, 10, 1).ease(Ease::Linear).keep().on_complete([&] { ++calls; });
    step(1);
    EXPECT_TRUE(t.valid());
    EXPECT_TRUE(t.is_complete());
    EXPECT_FALSE(t.is_playing());
    EXPECT_EQ(tweens.count(a), 1);
    a.set_local_position({3, 0, 0});
    t.restart();
    EXPECT_EQ(ax(), 0); // back at once to the start read the first time
    EXPECT_TRUE(t.is_playing());
    step(0.5f);
    EXPECT_FLOAT_EQ(ax(), 5);
    step(0.5f);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenKeep, RestartWaitsOutTheDelayAgain) {
    Tween t = tweens.move_local_x(a, 10, 1).ease(Ease::Linear).delay(0.5f).keep();
    step(1.5f);
    t.restart();
    step(0.5f);
    EXPECT_EQ(ax(), 0);
    step(0.5f);
    EXPECT_FLOAT_EQ(ax(), 5);
}

TEST_F(TweenKeep, PlayBackwardsReturnsToTheStartAndWaitsThere) {
    int calls = 0;
    Tween t = tweens.move_local_x(a, 10, 1).ease(Ease::Linear).keep().on_complete([&] { ++calls; });
    step(1);
    t.play_backwards();
    step(0.25f);
    EXPECT_FLOAT_EQ(ax(), 7.5f);
    step(1);
    EXPECT_EQ(ax(), 0);
    EXPECT_TRUE(t.valid());
    EXPECT_FALSE(t.is_complete());
    EXPECT_FALSE(t.is_playing());
    step(1);
    EXPECT_EQ(ax(), 0);
    t.play_forward();
    step(1);
    EXPECT_EQ(ax(), 10);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenKeep, PlayBackwardsMidwayTurnsAround) {
    Tween t = tweens.move_local_x(a, 10, 1).ease(Ease::Linear);
    step(0.5f);
    t.play_backwards();
    step(0.25f);
    EXPECT_FLOAT_EQ(ax(), 2.5f);
    t.play_forward();
    step(0.25f);
    EXPECT_FLOAT_EQ(ax(), 5);
}

TEST_F(TweenKeep, KeptSequencePlaysBackwardsThroughItsChildren) {
    Sequence s = tweens.sequence();
    s.append(tweens.move_local_x(a, 10, 1).ease(Ease::Linear))
        .append(tweens.move_local_y(a, 10, 1).ease(Ease::Linear))
        .keep();
    step(2);
    ASSERT_TRUE(s.is_complete());
    s.play_backwards();
    step(0.5f);
    expect_near(a.local_position(), {10, 5, 0});
    step(1);
    expect_near(a.local_position(), {5, 0, 0});
    step(1);
    EXPECT_EQ(a.local_position(), (Vec3{}));
}

TEST_F(TweenKeep, PauseHoldsAndPlayGoesOn) {
    Tween t = tweens.move_local_x(a, 10, 1).ease(Ease::Linear);
    step(0.25f);
    t.pause();
    EXPECT_FALSE(t.is_playing());
    step(1);
    EXPECT_FLOAT_EQ(ax(), 2.5f);
    t.play();
    EXPECT_TRUE(t.is_playing());
    step(0.25f);
    EXPECT_FLOAT_EQ(ax(), 5);
}

TEST_F(TweenKeep, CountsCoverWaitingPausedHeldAndKeptTweens) {
    tweens.move_local_x(a, 1, 1).delay(5);
    tweens.scale(a, 2, 1).pause();
    tweens.fade_sprite(a, 0, 0.1f).keep();
    Sequence s = tweens.sequence();
    s.append(tweens.rotate(a, {0, 0, 90}, 1));
    step(0.2f);
    EXPECT_EQ(tweens.count(a), 4);
    EXPECT_EQ(tweens.count(b), 0);
    EXPECT_EQ(tweens.active_count(), 5); // the sequence counts too
    // Playing: the waiting one and the sequence; not the paused, kept-complete or held ones.
    EXPECT_EQ(tweens.playing_count(), 2);
}

} // namespace
