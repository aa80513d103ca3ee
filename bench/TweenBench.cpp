// One tween update over 1,000 running tweens of every kind the game uses: moves, one-axis
// moves, scales, rotations, fades, fills, shakes and looping pulse sequences.

#include "backends/headless/Harness.hpp"
#include "engine/ClassRegistry.hpp"
#include "engine/Node.hpp"

#include <benchmark/benchmark.h>

namespace {

const engine::ClassRegistry kNoClasses;

// Every kind ends up endless, so the count stays at 1,000 however long the benchmark runs.
void start_tween(engine::TweenManager& tweens, engine::Node& n, int kind) {
    using engine::LoopType;
    switch (kind % 8) {
    case 0:
        tweens.move_local(n, {5, 5, 0}, 0.5f).loops(-1, LoopType::Yoyo);
        return;
    case 1:
        tweens.move_local_y(n, 3, 0.7f).loops(-1, LoopType::Restart).ease(engine::Ease::OutBack);
        return;
    case 2:
        tweens.scale(n, 1.15f, 0.5f).loops(-1, LoopType::Yoyo).ease(engine::Ease::InOutSine);
        return;
    case 3:
        tweens.rotate(n, {0, 0, -45}, 0.2f).loops(-1, LoopType::Yoyo);
        return;
    case 4:
        tweens.fade_sprite(n, 0, 0.4f).loops(-1, LoopType::Yoyo);
        return;
    case 5:
        tweens.fill_image(n, 0, 0.5f).loops(-1, LoopType::Restart).ease(engine::Ease::OutBounce);
        return;
    case 6:
        tweens.shake_position(n, 0.5f, {0.1f, 0.1f, 0}).loops(-1, LoopType::Restart);
        return;
    default: {
        // A selection pulse: one sequence of two scales, each counted as a running tween.
        engine::Sequence pulse = tweens.sequence();
        pulse.append(tweens.scale(n, {1.15f, 1.15f, 1}, 0.5f))
            .append(tweens.scale(n, {1, 1, 1}, 0.5f))
            .loops(-1, LoopType::Yoyo)
            .keep();
        return;
    }
    }
}

void BM_TweenUpdate1000Running(benchmark::State& state) {
    headless::Harness h(kNoClasses);
    engine::Game& g = h.game();
    g.set_root(std::make_unique<engine::Node>(g, "root"));
    int running = 0;
    for (int i = 0; running < 1000; ++i) {
        engine::Node& n = g.create_node("n" + std::to_string(i), *g.root());
        n.add_sprite();
        n.add_image();
        start_tween(g.tweens(), n, i);
        running += i % 8 == 7 ? 2 : 1;
    }
    g.tweens().update(1.0f / 60); // every tween past its start
    for (auto _ : state)
        g.tweens().update(1.0f / 60);
    state.counters["tweens"] = running;
}
BENCHMARK(BM_TweenUpdate1000Running)->Unit(benchmark::kMicrosecond);

} // namespace
