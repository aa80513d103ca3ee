/*
 * Turns the time to the next step into a sleep: 0.016 with 0.01 spent gives 0.006, or 0.04 once
 * still.
 */
#include "backends/desktop/TurnPacing.hpp"

#include <algorithm>

namespace desktop {

double TurnPacing::rest(double to_next_step, double spent) const {
    double rest = to_next_step - spent;
    if (still_turns_ >= kStillTurns)
        rest = std::max(rest, kStillPeriod - spent);
    return std::max(rest, 0.0);
}

} // namespace desktop
