#include "backends/headless/FixedFrames.hpp"

#include "engine/Game.hpp"
#include "engine/RunnableGame.hpp"

#include <chrono>
#include <thread>

namespace headless {

void run_fixed_frames(engine::RunnableGame& game, double step_seconds) {
    auto last = std::chrono::steady_clock::now();
    while (game.running()) {
        // Answers from a real network come in real time: while one is awaited a step lasts
        // its own length, so that they land at the game time they would on a device.
        if (game.game().web().pending() > 0)
            std::this_thread::sleep_until(last + std::chrono::duration<double>(step_seconds));
        last = std::chrono::steady_clock::now();
        game.advance(step_seconds);
    }
}

} // namespace headless
