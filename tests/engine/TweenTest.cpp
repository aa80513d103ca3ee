/*
 * Plays tweens through game updates of chosen length and compares the nodes' values with numbers
 * worked out by hand. A tween is made through the manager, then shaped by chained calls for ease,
 * delay, loops, relative targets or a completion callback, and it takes effect once the game is
 * stepped. Checks in mid-play usually set a linear ease, so the expected value is a plain share of
 * the way. Loops, turns, shake amplitudes and node parts are tables of cases, with one test body
 * run for every row.
 */
#include "engine/TweenFixture.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace tween_testing;

namespace {

// --- time -----------------------------------------------------------------------------------

using TweenTime = TweenTest;

TEST_F(TweenTime, ExactDurationReachesTheTargetAndRunsTheCallback) {
    int calls = 0;
    const Tween t = tweens.move_local(a, {3, -2, 1}, 0.1f).on_complete([&] { ++calls; });
    step(0.1f);
    EXPECT_EQ(a.local_position(), (Vec3{3, -2, 1}));
    EXPECT_EQ(calls, 1);
    // The handle stops being valid once its tween has completed; the further step below shows that
    // the callback is not run a second time.
    EXPECT_FALSE(t.valid());
    step(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTime, UnsetEaseIsOutQuad) {
    tweens.move_local_x(a, 10, 1);
    // The linear tween is the control: it gives 5 at half time, so the 7.5 on the other node comes
    // from the default ease and not from the timing.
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
    // Half a second at half speed counts as 0.25 s, a quarter of the way to 10. The thirty frames
    // at scale 0 must have added nothing to that.
    step(0.5f);
    EXPECT_FLOAT_EQ(ax(), 2.5f);
}

TEST_F(TweenTime, FrameStepsThatAddUpToTheDurationFinishIt) {
    int calls = 0;
    tweens.move_local_x(a, 10, 1).on_complete([&] { ++calls; });
    // A sixtieth has no exact float value, so sixty of them need not add up to exactly 1. The
    // tween must still finish on the sixtieth frame, and not on the one before.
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
    // Halfway from 6 to 10. A start read when the tween was made would give 5, and one read after
    // the first move, from 4, would give 7.
    EXPECT_FLOAT_EQ(ax(), 8);
}

TEST_F(TweenTime, TweenCreatedDuringAnUpdateStartsAtTheNextOne) {
    Tween second;
    tweens.move_local_x(a, 1, 0.1f).on_complete([&] {
        // Adds a tween while the manager is in the middle of its update. The handle lives outside
        // the callback so that the test can follow the new tween afterwards.
        second = tweens.move_local_y(b, 10, 1).ease(Ease::Linear);
    });
    step(0.1f);
    ASSERT_TRUE(second.valid());
    EXPECT_EQ(b.local_position().y, 0);
    // The new tween gets no share of the update that created it; the next 0.5 s is its first, and
    // takes it to half of 10.
    EXPECT_EQ(second.elapsed(), 0);
    step(0.5f);
    EXPECT_FLOAT_EQ(b.local_position().y, 5);
}

TEST_F(TweenTime, TweensRunInTheOrderTheyWereMadeWhateverSlotTheyReuse) {
    // Two finished tweens leave their slots free, the later one on top.
    tweens.move_local_x(b, 1, 0.1f);
    tweens.move_local_y(b, 1, 0.2f);
    // The first step ends the x tween and the second ends the y tween, which fixes the order in
    // which their slots come free.
    step(0.1f, 2);
    ASSERT_EQ(tweens.active_count(), 0);
    // "At once, then over 0.4 s": the second reads its start after the first has set it.
    engine::Sprite& sprite = a.add_sprite();
    tweens.fade_sprite(a, 0.4f, 0);
    tweens.fade_sprite(a, 1, 0.4f).ease(Ease::Linear);
    step(0.1f);
    // A quarter of the way from 0.4 to 1: 0.4 + 0.6 * 0.25 = 0.55. Run the other way round, the
    // second tween would read its start before the 0.4 had been written.
    EXPECT_FLOAT_EQ(sprite.color.a, 0.55f);
}

TEST_F(TweenTime, ZeroOrNegativeDurationReachesTheTargetAtTheNextUpdate) {
    int calls = 0;
    tweens.scale(a, 0.3f, 0).on_complete([&] { ++calls; });
    tweens.move_local_y(b, 800, -1);
    // Even without a duration, making the tween changes nothing at once: the scale is still 1
    // until the next update, which also runs the callback.
    EXPECT_EQ(a.local_scale(), (Vec3{1, 1, 1}));
    step(0.02f);
    EXPECT_EQ(a.local_scale(), (Vec3{0.3f, 0.3f, 0.3f}));
    EXPECT_EQ(b.local_position().y, 800);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTime, GoesOnWhileTheNodeIsInactive) {
    tweens.move_local_x(a, 10, 1).ease(Ease::Linear);
    a.set_active(false);
    // Being inactive does not hold the tween back: after half of its time the node stands halfway,
    // just as an active one would.
    step(0.5f);
    EXPECT_FLOAT_EQ(ax(), 5);
}

TEST_F(TweenTime, ALongHitchOnAnEndlessTweenKeepsItsPhase) {
    // 1000.1 s over a 0.4 s yoyo: 2500 loops (even, so forward again) and 0.1 s into the next.
    tweens.move_local_x(a, 10, 0.4f).loops(-1, LoopType::Yoyo).ease(Ease::Linear);
    step(1000.1f);
    // Floats near 1000 lie about 0.00006 s apart and this move covers 25 units a second, so
    // rounding costs more than usual. The tolerance of 0.05 units stands for 0.002 s.
    EXPECT_NEAR(ax(), 2.5f, 0.05f);
}

TEST_F(TweenTime, EndlessLoopShorterThanTheTimeToleranceStillEndsTheUpdate) {
    tweens.move_local_x(a, 10, 1e-6f).loops(-1, LoopType::Yoyo).ease(Ease::Linear);
    tweens.move_local_y(a, 10, 1e-6f).loops(-1, LoopType::Restart).ease(Ease::Linear);
    // One such frame spans more than 16,000 loops of a microsecond. The point is that step returns
    // at all; where in a loop the value lands is left open, within the range of the move.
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

// A step of 0.5 s is one loop of 0.4 s and 0.1 s of the next: 2.5 when it restarts, 7.5 when it
// runs back. The endless rows pass ten loops first, an even number, so yoyo heads forward again
// and 4.3 s leaves 0.3 s, or 7.5. A count of 0 behaves like 1.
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
        // Completion belongs to the whole set of loops: a case that has finished one loop out of
        // three still expects no callback.
        EXPECT_EQ(completions, c.completed ? 1 : 0);
    }
};

TEST_P(TweenLoops, OneLongStep) {
    play_in_steps(1);
}

TEST_P(TweenLoops, ManySmallSteps) {
    // Aims at updates of 0.05 s, so 4.1 s becomes 82 of them. Rounding matters because the float
    // quotient may fall just short of the whole number, and a plain cast would then drop an
    // update.
    play_in_steps(static_cast<int>(std::lround(GetParam().step / 0.05f)));
}

// Row names become part of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Tween, TweenLoops, ::testing::ValuesIn(kLoopCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- moves and scales -----------------------------------------------------------------------

using TweenMove = TweenTest;

TEST_F(TweenMove, TwoAxesMoveIndependently) {
    a.set_local_position({1, 2, 3});
    tweens.move_local_x(a, 10, 1).ease(Ease::Linear);
    tweens.move_local_y(a, 20, 1).ease(Ease::Linear);
    step(0.5f);
    // Both tweens drive the same position, yet each changes just its own axis: x is halfway from 1
    // to 10, y halfway from 2 to 20, and z keeps its 3.
    expect_near(a.local_position(), {5.5f, 11, 3});
    step(0.5f);
    EXPECT_EQ(a.local_position(), (Vec3{10, 20, 3}));
}

TEST_F(TweenMove, RelativeTargetIsAnOffsetFromTheStart) {
    a.set_local_position({2, 2, 0});
    tweens.move_local(a, {1, -1, 0}, 0.5f).relative();
    tweens.move_local_z(b, 4, 0.5f).relative();
    step(0.5f);
    // The offset is added to where the node stood: 2 + 1 and 2 - 1. Taken as an absolute target it
    // would have ended at 1, -1.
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
    // The parent's offset and scale are undone to get the local position: (9 - 5) / 2 = 2 on x and
    // 4 / 2 = 2 on y.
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
    // Compares on the circle: remainder brings the difference to the nearest whole turn, so a
    // reading of 359.9995 matches an expected 0. The two checks above still insist on a reading
    // from 0 up to, but not including, 360.
    EXPECT_NEAR(std::remainder(actual - expected, 360.0f), 0, 1e-3f) << actual;
}

struct TurnCase {
    const char* name;
    float from, to;
    float halfway; // read back, linear ease
    float end;     // read back
};

// The way to go is the difference with whole turns taken off, the short way round. From 350 to 10
// is +20, so halfway is 360, read back as 0; from 0 to 750 is 30, halfway 15. At exactly 180 both
// ways are equally long and the positive one is taken.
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
    // No row ends at 0, where a reading just under 360 would be equally right, so the end can be
    // compared directly.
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
        // Every turn is 45 degrees downward from the previous reading, whether the target is
        // written as -45 or 270, so halfway lies 22.5 above the end: 337.5, 292.5, then 247.5.
        expect_degrees(a.local_euler().z, readings[i] + 22.5f); // still on its way down
        step(0.1f);
        EXPECT_FLOAT_EQ(a.local_euler().z, readings[i]);
    }
}

TEST_F(TweenRotation, RelativeRotationTurnsByTheWholeOffset) {
    tweens.rotate(a, {0, 0, 360}, 1).relative().ease(Ease::Linear);
    step(0.5f);
    // A relative turn is not shortened: 360 passes through 180, whereas an absolute target one
    // full turn away leaves the node where it is.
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
    // Nine steps reach 0.45 s, still inside the 0.5 s shake. The tenth, after the loop, ends it
    // and must put the node back exactly, with no offset left over.
    for (int i = 0; i < 9; ++i) {
        step(0.05f);
        const Vec3 offset = a.local_position() - Vec3{1, 2, 3};
        EXPECT_LE(std::fabs(offset.x), 0.1f + 1e-5f);
        EXPECT_LE(std::fabs(offset.y), 0.2f + 1e-5f);
        EXPECT_EQ(offset.z, 0);
        farthest = std::max(farthest, length(offset));
    }
    // Without this a shake that never moved the node would pass the limits above.
    EXPECT_GT(farthest, 0.02f);
    step(0.05f);
    EXPECT_EQ(a.local_position(), (Vec3{1, 2, 3}));
}

std::vector<Vec3> shake_path(std::uint32_t seed) {
    // A new game for each call, so the random numbers start afresh from the seed and two calls can
    // be compared. The ten steps cover the whole shake.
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

// The offsets are as long as the strength of one axis, 1, and not the 1.41 of the vector (1, 1,
// 0). With fading, the length follows the time left: 0.7 at 0.3 s.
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
    // Eight more steps stop at 0.9 s, before the shake ends. The first direction is not fixed
    // here; only the reversal from one turning point to the next is checked.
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
    // The parts start at 1, so halfway to 0.2 is 0.6.
    EXPECT_FLOAT_EQ(c.read(a), 0.6f);
    step(0.5f);
    EXPECT_FLOAT_EQ(c.read(a), 0.2f);
}

TEST_P(TweenParts, NodeWithoutThePartIsLeftAloneAndTheTweenStillCompletes) {
    const PartCase& c = GetParam();
    int calls = 0;
    // Counted beforehand so that the last check can show that a missing part is passed over
    // without a log line.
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
    // Forty steps make 2 s: the first tween plays to 0 in the first second, then the delayed one
    // reads that 0 as its start and climbs to 1. The limits are checked on every frame, not just
    // at the ends.
    for (int i = 0; i < 40; ++i) {
        step(0.05f);
        EXPECT_GE(c.read(a), 0);
        EXPECT_LE(c.read(a), 1);
    }
    EXPECT_EQ(c.read(a), 1);
}

INSTANTIATE_TEST_SUITE_P(Tween, TweenParts, ::testing::ValuesIn(kParts),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
