/*
 * Checks the easing curves against a table of hand-worked values and against the symmetries that
 * tie them together. The parameterised tests run once for each row: exact endpoints, clamping, the
 * value at the middle, whether the curve ever turns back, and no jump close to either end. Two
 * further tests compare curves at 19 inner points, an out ease with its in ease and an in-out ease
 * with itself. A new ease needs a row in the table and, where it applies, an entry in the symmetry
 * lists.
 */
#include "engine/Ease.hpp"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

using engine::Ease;

namespace {

struct EaseCase {
    const char* name;
    Ease ease;
    float at_half; // value at t = 0.5, from the ease's formula worked by hand
    bool monotone;
};

// sin(pi/4), 1 - cos(pi/4)
constexpr float kSinQuarter = 0.70710678f;

// The rows can be checked against each other: an out value is 1 minus its in value, as in 1 -
// 0.234375 = 0.765625 for the bounce, and a symmetric in-out ease must pass through 0.5.
const EaseCase kEases[] = {
    {"Linear", Ease::Linear, 0.5f, true},
    {"InSine", Ease::InSine, 1 - kSinQuarter, true},
    {"OutSine", Ease::OutSine, kSinQuarter, true},
    {"InOutSine", Ease::InOutSine, 0.5f, true},
    {"InQuad", Ease::InQuad, 0.25f, true},
    {"OutQuad", Ease::OutQuad, 0.75f, true},
    {"InOutQuad", Ease::InOutQuad, 0.5f, true},
    {"InCubic", Ease::InCubic, 0.125f, true},
    {"OutCubic", Ease::OutCubic, 0.875f, true},
    {"InOutCubic", Ease::InOutCubic, 0.5f, true},
    // 2.70158 / 8 - 1.70158 / 4
    {"InBack", Ease::InBack, -0.0876975f, false},
    {"OutBack", Ease::OutBack, 1.0876975f, false},
    {"InOutBack", Ease::InOutBack, 0.5f, false},
    // 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75
    {"InBounce", Ease::InBounce, 0.234375f, false},
    {"OutBounce", Ease::OutBounce, 0.765625f, false},
    {"InOutBounce", Ease::InOutBounce, 0.5f, false},
    // 2^-5 * sin(4.25 * 2pi / 3) = 2^-5 * 0.5
    {"InElastic", Ease::InElastic, -0.015625f, false},
    {"OutElastic", Ease::OutElastic, 1.015625f, false},
    {"InOutElastic", Ease::InOutElastic, 0.5f, false},
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

// Compares without a tolerance, so an animation that has finished rests exactly on its target and
// not a rounding error away.
TEST_P(EaseTable, EndpointsAreExact) {
    const EaseCase& c = GetParam();
    EXPECT_EQ(engine::apply_ease(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(engine::apply_ease(c.ease, 1.0f), 1.0f);
}

TEST_P(EaseTable, OutsideTheRangeClampsToTheEndpoints) {
    const EaseCase& c = GetParam();
    EXPECT_EQ(engine::apply_ease(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(engine::apply_ease(c.ease, 1.5f), 1.0f);
    // NAN makes every ordered comparison false, so a clamp built from plain comparisons could let
    // it through; it has to read as the start.
    EXPECT_EQ(engine::apply_ease(c.ease, NAN), 0.0f);
}

TEST_P(EaseTable, HalfwayMatchesTheFormula) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(engine::apply_ease(c.ease, 0.5f), c.at_half, 1e-5f);
}

// Walks the curve in 1000 steps and looks for a drop. Starting from 0 also catches an ease that
// first dips below its start, as InBack does. Equal neighbours are no drop, so flat stretches
// pass.
TEST_P(EaseTable, GoesBackExactlyWhenItOvershootsOrBounces) {
    const EaseCase& c = GetParam();
    float last = 0;
    bool went_back = false;
    for (int i = 1; i <= 1000; ++i) {
        const float v = engine::apply_ease(c.ease, static_cast<float>(i) / 1000);
        went_back = went_back || v < last;
        last = v;
    }
    // Works both ways: a monotone ease must not dip, and one marked otherwise must really do so.
    EXPECT_EQ(!went_back, c.monotone);
}

TEST_P(EaseTable, NoJumpNearTheEnds) {
    // A piecewise formula that misses its endpoint shows as a jump at t -> 0 or t -> 1.
    const EaseCase& c = GetParam();
    // A step of 0.0001 may move the value by at most 0.01, which leaves room for steep curves but
    // not for a jump.
    EXPECT_NEAR(engine::apply_ease(c.ease, 1e-4f), 0.0f, 0.01f);
    EXPECT_NEAR(engine::apply_ease(c.ease, 1 - 1e-4f), 1.0f, 0.01f);
}

// The row's name becomes the suffix of the test name, so names must be unique and made of letters,
// digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Ease, EaseTable, ::testing::ValuesIn(kEases),
                         [](const auto& info) { return std::string(info.param.name); });

struct MirrorPair {
    Ease in;
    Ease out;
};

// Each "out" ease is its "in" ease played backwards: out(t) = 1 - in(1 - t).
TEST(EaseMirror, OutIsInPlayedBackwards) {
    const MirrorPair pairs[] = {
        {Ease::InSine, Ease::OutSine},     {Ease::InQuad, Ease::OutQuad},
        {Ease::InCubic, Ease::OutCubic},   {Ease::InBack, Ease::OutBack},
        {Ease::InBounce, Ease::OutBounce}, {Ease::InElastic, Ease::OutElastic},
    };
    for (const MirrorPair& p : pairs)
        for (int i = 1; i < 20; ++i) {
            // Runs from 0.05 to 0.95; the endpoints have their own test.
            const float t = static_cast<float>(i) / 20;
            EXPECT_NEAR(engine::apply_ease(p.out, t), 1 - engine::apply_ease(p.in, 1 - t), 1e-5f)
                << "pair " << static_cast<int>(p.in) << " at t = " << t;
        }
}

// The in-out eases are point-symmetric about the middle: f(t) = 1 - f(1 - t).
TEST(EaseMirror, InOutIsSymmetric) {
    const Ease in_outs[] = {Ease::InOutSine, Ease::InOutQuad,   Ease::InOutCubic,
                            Ease::InOutBack, Ease::InOutBounce, Ease::InOutElastic};
    for (Ease e : in_outs)
        for (int i = 1; i < 20; ++i) {
            // At t = 0.5 both sides use the same value, which forces it to be 0.5.
            const float t = static_cast<float>(i) / 20;
            EXPECT_NEAR(engine::apply_ease(e, t), 1 - engine::apply_ease(e, 1 - t), 1e-5f)
                << "ease " << static_cast<int>(e) << " at t = " << t;
        }
}

} // namespace
