/*
 * Turns the game in fixed steps and, while web requests are pending, sleeps before a turn until
 * one step of real time has passed since the previous one.
 */
#include "backends/headless/FixedFrames.hpp"

#include "engine/Game.hpp"
#include "engine/RunnableGame.hpp"

#include <chrono>
#include <thread>

namespace headless {

void FetchPace::wait(engine::Game& game, double step_seconds) {
    if (game.web().pending() > 0)
        std::this_thread::sleep_until(
            last_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(step_seconds)));
    // Taken on every turn, slept or not, so a wait never counts from an older turn.
    last_ = std::chrono::steady_clock::now();
}

void run_fixed_frames(engine::RunnableGame& game, double step_seconds) {
    FetchPace pace;
    while (game.running()) {
        pace.wait(game.game(), step_seconds);
        game.advance(step_seconds);
    }
}

} // namespace headless
