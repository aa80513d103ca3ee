// Counts heap allocations while a busy scene runs frames in steady state: there must be none.
// A program of its own, because it replaces the global operator new.

#include "backends/headless/Harness.hpp"
#include "engine/ClassRegistry.hpp"
#include "engine/Describe.hpp"
#include "engine/Node.hpp"
#include "platform/SimulatedPrimaryAds.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

namespace {
// Both tests read this count before and after a stretch of frames and compare the difference, so
// what the setup allocates does not matter. It is atomic because operator new can be called from
// any thread.
std::atomic<long> g_allocations{0};
} // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like running out of memory here, while operator
    // new has to give a non-null pointer even for size 0.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Replaced together with operator new: the memory comes from malloc, so it must go back through
// free, which also accepts null.
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may call this sized form instead of the plain one, so it is replaced too; free does
// not need the size.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

class Ticker : public engine::Component {
  public:
    static void describe(engine::Describe<Ticker>& d) { d.operation("tick", &Ticker::tick); }
    // The method is named by text, so this string has to match the operation registered in
    // describe.
    void start() override { invoke_repeating("tick", 0.05f, 0.05f); }
    void update() override { ++frames; }
    void tick() { ++ticks; }
    int frames = 0, ticks = 0;
};

TEST(EngineAllocation, NoHeapAllocationPerFrameInSteadyState) {
    engine::ClassRegistry classes;
    classes.add<Ticker>("Ticker");
    headless::Harness h(classes);
    engine::Game& g = h.game();
    g.set_root(std::make_unique<engine::Node>(g, "root"));
    int pulses = 0;
    // The nodes stand in rows of 17, 3 units apart: node 20 is at (9, 3). Every 20th collider is a
    // trigger, 15 in all, and every 30th node gets a sequence, 10 in all.
    for (int i = 0; i < 300; ++i) {
        engine::Node& n = g.create_node("n" + std::to_string(i), *g.root());
        n.add_component<Ticker>();
        n.add_collider().is_trigger = i % 20 == 0;
        n.set_local_position({static_cast<float>(i % 17) * 3, static_cast<float>(i / 17) * 3, 0});
        g.tweens().move_local(n, {5, 5, 0}, 0.5f).loops(-1, engine::LoopType::Yoyo);
        g.tweens().scale(n, 2, 0.3f).loops(-1, engine::LoopType::Restart);
        if (i % 30 == 0) // looping sequences run their callbacks inside the measured frames
            g.tweens()
                .sequence()
                .append(g.tweens().rotate(n, {0, 0, -45}, 0.2f))
                .append_callback([&pulses] { ++pulses; })
                .loops(-1, engine::LoopType::Yoyo);
    }
    auto& anim = g.root()->add_animation();
    anim.clips.push_back({"idle", 1, true, {}, {}});
    g.root()->play_animation("idle");
    h.frames(30); // let capacities settle
    h.move_at({1, 1});
    h.press_at({1, 1});
    h.frames(5);
    const int pulses_before = pulses;
    const long before = g_allocations.load();
    for (int i = 0; i < 120; ++i) {
        // The pointer shifts between x 640 and 646 while held down, so the measured frames handle
        // input as well.
        g.input().push_pointer_move({static_cast<float>(640 + i % 7), 360});
        h.frame();
    }
    // The count is taken before the expectations run, so nothing they allocate is included.
    const long during = g_allocations.load() - before;
    EXPECT_EQ(during, 0) << "allocations in 120 steady frames";
    // A scene standing still would also allocate nothing; these two checks show that callbacks and
    // repeated calls really ran.
    EXPECT_GT(pulses, pulses_before);
    EXPECT_GT(g.root()->child(0)->get_component<Ticker>()->ticks, 10);
}

// The simulated ad networks of the mobile builds run every frame too: waiting loads and the
// check for their thread's reports cost nothing on the heap.
TEST(EngineAllocation, NoHeapAllocationPerFrameWhileAdvertisementsLoad) {
    engine::ClassRegistry classes;
    headless::Harness::Options options;
    options.platform = platform::PlatformKind::Android;
    // The load takes far longer than the 150 frames run here, so it is still waiting throughout
    // the measurement; the last expectation confirms that.
    options.ad_simulation.primary.load_seconds = 600;
    headless::Harness h(classes, options);
    engine::Game& g = h.game();
    g.set_root(std::make_unique<engine::Node>(g, "root"));
    platform::AdRequest request;
    request.ad_unit = "1/1";
    const auto loading = h.primary_ads()->load(request, {});
    h.primary_ads()->report_app_state(platform::AppState::Foreground);
    h.frames(30);
    const long before = g_allocations.load();
    h.frames(120);
    EXPECT_EQ(g_allocations.load() - before, 0) << "allocations in 120 steady frames";
    EXPECT_FALSE(loading->is_loaded());
}

} // namespace
