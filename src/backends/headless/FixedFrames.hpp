#pragma once

// The headless loop: no window and no clock, one fixed step of display time a turn, so a run
// is the same on every machine.

namespace engine {
class RunnableGame;
}

namespace headless {

// Runs turns of one step each until the game stops running.
void run_fixed_frames(engine::RunnableGame& game, double step_seconds);

} // namespace headless
