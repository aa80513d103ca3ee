#include "app/FixedStepClock.hpp"

#include <cmath>

namespace app {

namespace {
// A frame timed a hair short of a step still makes one (display timers jitter by that much);
// the hair is owed to the next step, so the game's speed does not drift.
constexpr double kSlack = 1e-4;
} // namespace

int FixedStepClock::steps_due(double seconds) {
    if (std::isfinite(seconds) && seconds > 0)
        banked_ += seconds;
    int steps = 0;
    while (banked_ + kSlack >= kStep && steps < kMaxSteps) {
        banked_ -= kStep;
        ++steps;
    }
    if (banked_ + kSlack >= kStep)
        banked_ = 0;
    return steps;
}

} // namespace app
