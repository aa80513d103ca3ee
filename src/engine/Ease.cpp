/*
 * Maps a tween's progress to an eased fraction, 0 at the start and 1 at the target. apply_ease()
 * settles both ends itself and passes only values strictly between them to ease_inside(), which
 * picks the curve. Many out curves are the in curve mirrored as 1 - f(1 - t), and in-out curves
 * join two halves at 0.5. Back and elastic curves leave the range 0..1 on the way, so callers must
 * not rely on it.
 */
#include "Ease.hpp"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Overshoot of the back eases (about 10 % past the target).
constexpr float kBackOvershoot = 1.70158f;
// Each half of an in-out ease is scaled by half, overshoot included. The larger constant makes up
// for that and leaves about 10 % again.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;

float in_sine(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float out_sine(float t) {
    return std::sin(t * kPi / 2);
}
float in_out_sine(float t) {
    return -(std::cos(kPi * t) - 1) / 2;
}

// Whole powers by multiplication: the default ease runs for every tween every frame.
float power(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}
float in_power(float t, int n) {
    return power(t, n);
}
float out_power(float t, int n) {
    return 1 - power(1 - t, n);
}
float in_out_power(float t, int n) {
    // With n = 2 this gives 0.125 at t = 0.25 and 0.875 at t = 0.75.
    return t < 0.5f ? power(2 * t, n) / 2 : 1 - power(2 - 2 * t, n) / 2;
}

float in_back(float t) {
    // The subtracted square outweighs the cube at first, so the value dips below zero: about
    // -0.088 at t = 0.5.
    return (kBackOvershoot + 1) * t * t * t - kBackOvershoot * t * t;
}
float out_back(float t) {
    return 1 - in_back(1 - t);
}
float in_out_back(float t) {
    const float c = kBackInOutOvershoot;
    if (t < 0.5f)
        return (2 * t) * (2 * t) * ((c + 1) * 2 * t - c) / 2;
    const float u = 2 * t - 2;
    return (u * u * ((c + 1) * u + c) + 2) / 2;
}

float out_bounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    // Four parabolas that meet at 1, each later one half as wide and a quarter as deep as the one
    // before. At t = 0.5 the second applies: t becomes about -0.045 and the result is 0.765625.
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float in_bounce(float t) {
    return 1 - out_bounce(1 - t);
}
float in_out_bounce(float t) {
    return t < 0.5f ? (1 - out_bounce(1 - 2 * t)) / 2 : (1 + out_bounce(2 * t - 1)) / 2;
}

// A factor on the sine's angle: with 10 * t inside the sine, one wave takes 0.3 of the tween.
constexpr float kElasticPeriod = 2 * kPi / 3;
constexpr float kElasticInOutPeriod = 2 * kPi / 4.5f;

float in_elastic(float t) {
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * kElasticPeriod);
}
float out_elastic(float t) {
    // At t = 1 this would still give about 1.0005, which is why apply_ease() answers the ends
    // itself.
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * kElasticPeriod) + 1;
}
float in_out_elastic(float t) {
    // At t = 0.5 the wave is -1, so both branches below give 0.5 and join without a jump.
    const float wave = std::sin((20 * t - 11.125f) * kElasticInOutPeriod);
    return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * wave) / 2
                    : (std::pow(2.0f, -20 * t + 10) * wave) / 2 + 1;
}

float ease_inside(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return in_sine(t);
    case Ease::OutSine:
        return out_sine(t);
    case Ease::InOutSine:
        return in_out_sine(t);
    case Ease::InQuad:
        return in_power(t, 2);
    case Ease::OutQuad:
        return out_power(t, 2);
    case Ease::InOutQuad:
        return in_out_power(t, 2);
    case Ease::InCubic:
        return in_power(t, 3);
    case Ease::OutCubic:
        return out_power(t, 3);
    case Ease::InOutCubic:
        return in_out_power(t, 3);
    case Ease::InBack:
        return in_back(t);
    case Ease::OutBack:
        return out_back(t);
    case Ease::InOutBack:
        return in_out_back(t);
    case Ease::InBounce:
        return in_bounce(t);
    case Ease::OutBounce:
        return out_bounce(t);
    case Ease::InOutBounce:
        return in_out_bounce(t);
    case Ease::InElastic:
        return in_elastic(t);
    case Ease::OutElastic:
        return out_elastic(t);
    case Ease::InOutElastic:
        return in_out_elastic(t);
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

} // namespace

float apply_ease(Ease ease, float t) {
    // The endpoints are exact whatever the formula rounds to, so a finished tween sits on its
    // target; NaN counts as the start.
    if (!(t > 0))
        return 0;
    if (t >= 1)
        return 1;
    return ease_inside(ease, t);
}

} // namespace engine
