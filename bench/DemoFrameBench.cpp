// The demo game as a player meets it: one frame with a room shown, one with a close-up open,
// and the start-up from nothing to the first frame of the title screen.

#include "app/GameRun.hpp"
#include "backends/headless/Harness.hpp"
#include "engine/Game.hpp"
#include "engine/Node.hpp"
#include "game/GameClasses.hpp"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {

headless::Harness::Options bench_options() {
    headless::Harness::Options o;
    // One folder per process: two benchmark runs at once must not empty each other's.
    o.data_folder = std::filesystem::temp_directory_path() /
                    ("fernwick-demo-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(o.data_folder);
    std::filesystem::create_directories(o.data_folder);
    return o;
}

void expect_shown(headless::Harness& h, const std::string& path) {
    const engine::Node* n = h.find(path);
    if (!n || !n->active_in_hierarchy())
        throw std::runtime_error("the demo scene did not reach " + path);
}

// Title, instruction page, Start: room 1 is shown with its HUD.
void enter_first_room(headless::Harness& h) {
    if (!h.load(app::default_scene()))
        throw std::runtime_error("the demo scene was refused");
    h.frames(2);
    h.tap("Title/Play_Page/Play");
    h.tap("Title/inst/Start");
    h.run(4); // the hall's book makes its entrance
    expect_shown(h, "Bg1");
}

void BM_DemoFrameRoom(benchmark::State& state) {
    headless::Harness h(game::game_classes(), bench_options());
    enter_first_room(h);
    for (auto _ : state)
        h.frame();
}
BENCHMARK(BM_DemoFrameRoom)->Unit(benchmark::kMicrosecond);

// The same room on Android: the ad controller and both simulated networks run as well, the
// banner up and the next interstitial loaded.
void BM_DemoFrameRoomAndroid(benchmark::State& state) {
    headless::Harness::Options options = bench_options();
    options.platform = platform::PlatformKind::Android;
    headless::Harness h(game::game_classes(), options);
    enter_first_room(h);
    h.run(6); // the app-open advertisement shown at start-up has closed
    for (auto _ : state)
        h.frame();
}
BENCHMARK(BM_DemoFrameRoomAndroid)->Unit(benchmark::kMicrosecond);

void BM_DemoFrameCloseUp(benchmark::State& state) {
    headless::Harness h(game::game_classes(), bench_options());
    enter_first_room(h);
    h.tap("Bg1/zoom1");
    h.run(0.5f);
    expect_shown(h, "zoom_container/zoom1");
    for (auto _ : state)
        h.frame();
}
BENCHMARK(BM_DemoFrameCloseUp)->Unit(benchmark::kMicrosecond);

// The hall with its menu open over the room's edge while H is held: every tappable place is
// outlined each frame, some of them found past the menu that covers their centres.
void BM_DemoFrameRoomRevealHeld(benchmark::State& state) {
    headless::Harness h(game::game_classes(), bench_options());
    enter_first_room(h);
    h.tap("Menu/setting_btn");
    h.run(0.5f);
    expect_shown(h, "Menu/sfx_sound");
    h.game().input().push_key_down(engine::Key::H);
    for (auto _ : state)
        h.frame();
}
BENCHMARK(BM_DemoFrameRoomRevealHeld)->Unit(benchmark::kMicrosecond);

// A new game object, the scene file read and built, and frames until the title is shown.
void BM_DemoStartupToTitle(benchmark::State& state) {
    const headless::Harness::Options options = bench_options();
    const std::filesystem::path scene = app::default_scene();
    for (auto _ : state) {
        headless::Harness h(game::game_classes(), options);
        if (!h.load(scene)) {
            state.SkipWithError("the demo scene was refused");
            return;
        }
        const engine::Node* title = h.find("Title");
        int frames = 0;
        while (!(title && title->active_in_hierarchy()) && frames < 10) {
            h.frame();
            ++frames;
        }
        if (frames == 10) {
            state.SkipWithError("the title screen did not show");
            return;
        }
        benchmark::DoNotOptimize(frames);
    }
}
BENCHMARK(BM_DemoStartupToTitle)->Unit(benchmark::kMillisecond);

} // namespace
