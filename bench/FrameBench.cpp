// One frame of a synthetic scene the size of a busy escape room: 5,000 nodes with a component
// each, 1,000 running tweens and 500 colliders, 50 of them triggers.

#include "backends/headless/Harness.hpp"
#include "engine/Describe.hpp"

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

void build_synthetic_scene(engine::Game& g) {
    g.set_root(std::make_unique<engine::Node>(g, "root"));
    int made = 1;
    for (int room = 0; room < 50 && made < 5000; ++room) {
        engine::Node& r = g.create_node("room" + std::to_string(room), *g.root());
        ++made;
        for (int i = 0; i < 99 && made < 5000; ++i, ++made) {
            engine::Node& n = g.create_node("n" + std::to_string(i), r);
            n.set_local_position({static_cast<float>(i * 10), static_cast<float>(room * 10), 0});
            n.add_component<Spinner>();
            const int k = room * 99 + i;
            if (k < 500) {
                n.add_collider().size = {8, 8};
                n.collider()->is_trigger = k % 10 == 0;
            }
            if (k < 1000)
                g.tweens()
                    .move_local(n, {static_cast<float>(i * 10 + 5), 0, 0}, 1.0f)
                    .loops(-1, engine::LoopType::Yoyo);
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

} // namespace
