#pragma once

// The headless loop: no window and no clock, one fixed step of display time a turn, so a run
// is the same on every machine.

#include <chrono>

namespace engine {
class Game;
class RunnableGame;
} // namespace engine

namespace headless {

// While web requests are in flight, a turn lasts at least its step of real time, so that
// answers from a real network land at the game time they would on a device; otherwise turns
// follow each other at once.
class FetchPace {
  public:
    void wait(engine::Game& game, double step_seconds);

  private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// Runs turns of one step each until the game stops running.
void run_fixed_frames(engine::RunnableGame& game, double step_seconds);

} // namespace headless
