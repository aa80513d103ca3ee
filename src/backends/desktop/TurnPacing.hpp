#pragma once

// How long the window loop sleeps after a turn: until the game's next step is due, as a rule.
// Once the picture has stayed still for kStillTurns turns in a row (nothing drawn, no input
// taken), at least kStillPeriod from the turn's start, so that the steps falling due meanwhile
// run together at the next turn and a still screen wakes the processor a third as often. A
// drawn frame or the player's input ends the stillness at once.

namespace desktop {

class TurnPacing {
  public:
    static constexpr int kStillTurns = 30;       // half a second of steps
    static constexpr double kStillPeriod = 0.05; // three steps

    // The turn drew a frame or took the player's input.
    void changed() { still_turns_ = 0; }
    // The turn drew nothing and took no input.
    void stayed_still() { ++still_turns_; }

    // Seconds to sleep, `to_next_step` being the display time until the game's next step is
    // due and `spent` the seconds since this turn began; none when it is already due.
    [[nodiscard]] double rest(double to_next_step, double spent) const;

  private:
    int still_turns_ = 0;
};

} // namespace desktop
