#pragma once

// Turns display time into the game's fixed steps of 1/60 s, whatever the display's rate: at
// 30 Hz two steps a frame, at 144 Hz a step on five frames of twelve. Time left over waits
// for the next frame. After a stall (a modal dialog, a slow disk) at most kMaxSteps run and
// the rest is dropped, so the game goes on from where it was instead of racing ahead.

namespace app {

class FixedStepClock {
  public:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr int kMaxSteps = 4;

    // Adds a frame's display time (negative or not a number counts as none) and returns how
    // many steps fall due now, at most kMaxSteps.
    int steps_due(double seconds);
    // Display time until the next step falls due.
    [[nodiscard]] double seconds_to_next_step() const { return kStep - banked_; }

  private:
    double banked_ = 0; // display time not yet stepped, below one step
};

} // namespace app
