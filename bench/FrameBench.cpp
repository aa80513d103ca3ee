// One frame of a synthetic scene the size of a busy escape room: 5,000 nodes with a component
// each, 1,000 running tweens and 500 colliders, 50 of them triggers; and the same scene scaled
// from 1,000 to 50,000 nodes, to show how a frame's cost grows with the scene.

#include "backends/headless/Harness.hpp"
#include "engine/ClassRegistry.hpp"
#include "engine/Describe.hpp"
#include "engine/Node.hpp"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public engine::Component {
  public:
    void update() override { ticks += 1; }
    int ticks = 0;
};

const engine::ClassRegistry& classes() {
    static engine::ClassRegistry c = [] {
        engine::ClassRegistry r;
        r.add<Spinner>("Spinner");
        return r;
    }();
    return c;
}

// Rooms of 99 nodes in rows; of every 1,000 nodes 200 run a tween and 100 carry a collider, a
// tenth of those triggers. The fixed-size scene's tweens pull every row onto y = 0, so its
// colliders pile up in columns; the scaled scene keeps each row in place and lets each trigger
// sweep over its right-hand neighbour, so its overlapping pairs grow with the scene, not with
// its square (no broad phase can beat a square number of contacts).
void build_synthetic_scene(engine::Game& g, int nodes = 5000, bool rows_stay_apart = false) {
    g.set_root(std::make_unique<engine::Node>(g, "root"));
    int made = 1;
    for (int room = 0; made < nodes; ++room) {
        engine::Node& r = g.create_node("room" + std::to_string(room), *g.root());
        ++made;
        for (int i = 0; i < 99 && made < nodes; ++i, ++made) {
            engine::Node& n = g.create_node("n" + std::to_string(i), r);
            const float x = static_cast<float>(i * 10), y = static_cast<float>(room * 10);
            n.set_local_position({x, y, 0});
            n.add_component<Spinner>();
            const int k = room * 99 + i;
            const bool trigger = k % 10 == 0;
            if (k < nodes / 10) {
                n.add_collider().size = {8, 8};
                n.collider()->is_trigger = trigger;
            }
            if (k < nodes / 5) {
                const engine::Vec3 target = rows_stay_apart
                                                ? engine::Vec3{x + (trigger ? 12.0f : 0.0f), y, 0}
                                                : engine::Vec3{x + 5, 0, 0};
                g.tweens().move_local(n, target, 1.0f).loops(-1, engine::LoopType::Yoyo);
            }
        }
    }
}

void BM_FrameSynthetic5000Nodes(benchmark::State& state) {
    headless::Harness h(classes());
    build_synthetic_scene(h.game());
    h.frames(3);
    for (auto _ : state)
        h.frame();
    state.counters["tweens"] = h.game().tweens().active_count();
}
BENCHMARK(BM_FrameSynthetic5000Nodes)->Unit(benchmark::kMicrosecond);

void BM_FrameScale(benchmark::State& state) {
    headless::Harness h(classes());
    build_synthetic_scene(h.game(), static_cast<int>(state.range(0)), true);
    h.frames(3);
    for (auto _ : state)
        h.frame();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FrameScale)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

} // namespace
