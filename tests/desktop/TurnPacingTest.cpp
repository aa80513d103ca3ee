/*
 * Checks TurnPacing::rest, which takes the seconds to the next step and the seconds this turn has
 * used, and gives the seconds to sleep. Calls of stayed_still() add up until kStillTurns is
 * reached and longer sleeps begin; changed() starts the count again.
 */
#ifdef FW_HAS_DESKTOP

#include "backends/desktop/TurnPacing.hpp"

#include <gtest/gtest.h>

namespace desktop {
namespace {

constexpr double kStep = 1.0 / 60.0;

// With 0 turns this is a new pacing, which counts as moving.
TurnPacing still_for(int turns) {
    TurnPacing pacing;
    for (int i = 0; i < turns; ++i)
        pacing.stayed_still();
    return pacing;
}

// Once still, the sleep aims at 3 / 60 = 0.05 seconds from the turn's start, so 0.002 spent leaves
// 0.048. A step due at 0.07 is later and wins, leaving 0.068. A turn that overran gets 0, not a
// negative time.
TEST(TurnPacing, SleepsToTheNextStepUntilThePictureHasStayedStillHalfASecond) {
    struct Case {
        const char* what;
        int still_turns;
        double to_next_step, spent, expected;
    } const cases[] = {
        {"moving: to the next step", 0, kStep, 0.002, kStep - 0.002},
        {"moving, the step already due: none", 0, kStep, 0.02, 0},
        {"a turn short of still: to the next step", TurnPacing::kStillTurns - 1, kStep, 0.002,
         kStep - 0.002},
        {"still: three steps from the turn's start", TurnPacing::kStillTurns, kStep, 0.002, 0.048},
        {"still for long: the same", 10 * TurnPacing::kStillTurns, kStep, 0.002, 0.048},
        {"still, a step due later than that: to the step", TurnPacing::kStillTurns, 0.07, 0.002,
         0.068},
        {"still, the turn took longer than the period: none", TurnPacing::kStillTurns, kStep, 0.06,
         0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(still_for(c.still_turns).rest(c.to_next_step, c.spent), c.expected, 1e-9)
            << c.what;
}

TEST(TurnPacing, AChangeEndsTheStillnessAtOnce) {
    TurnPacing pacing = still_for(TurnPacing::kStillTurns);
    pacing.changed();
    EXPECT_NEAR(pacing.rest(kStep, 0.002), kStep - 0.002, 1e-9);
    // And it takes the whole half second again.
    for (int i = 0; i < TurnPacing::kStillTurns - 1; ++i)
        pacing.stayed_still();
    EXPECT_NEAR(pacing.rest(kStep, 0.002), kStep - 0.002, 1e-9);
    pacing.stayed_still();
    EXPECT_NEAR(pacing.rest(kStep, 0.002), 0.048, 1e-9);
}

} // namespace
} // namespace desktop

#endif
