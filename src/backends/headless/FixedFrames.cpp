#include "backends/headless/FixedFrames.hpp"

#include "engine/RunnableGame.hpp"

namespace headless {

void run_fixed_frames(engine::RunnableGame& game, double step_seconds) {
    while (game.running())
        game.advance(step_seconds);
}

} // namespace headless
