// Start-up of the demo game to its title screen (scene file, Global's start-up with the save
// file read back, the title's first frame), and one frame on the title afterwards.

#include "app/GameRun.hpp"
#include "backends/headless/Harness.hpp"
#include "game/GameClasses.hpp"

#include <filesystem>
#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {

std::filesystem::path bench_data_folder() {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("fernwick-core-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

headless::Harness::Options options_in(const std::filesystem::path& folder) {
    headless::Harness::Options options;
    options.data_folder = folder;
    return options;
}

void BM_CoreStartupToTitle(benchmark::State& state) {
    const auto folder = bench_data_folder();
    {
        headless::Harness first(game::game_classes(), options_in(folder));
        first.load(app::default_scene());
        first.frame(); // writes the save that every start below reads
    }
    for (auto _ : state) {
        headless::Harness h(game::game_classes(), options_in(folder));
        if (!h.load(app::default_scene())) {
            state.SkipWithError("the demo scene was refused");
            break;
        }
        h.frame();
        benchmark::DoNotOptimize(h.find("Title"));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CoreStartupToTitle)->Unit(benchmark::kMillisecond);

void BM_CoreFrameOnTitle(benchmark::State& state) {
    const auto folder = bench_data_folder();
    headless::Harness h(game::game_classes(), options_in(folder));
    if (!h.load(app::default_scene())) {
        state.SkipWithError("the demo scene was refused");
        return;
    }
    h.frames(10);
    for (auto _ : state)
        h.frame();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CoreFrameOnTitle)->Unit(benchmark::kMicrosecond);

} // namespace
