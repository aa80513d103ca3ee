// What a save costs the frame: Global::SaveGame on the demo game, with the file written behind
// it by the save writer. Each pass changes a flag first, as every save follows a change.

#include "app/GameRun.hpp"
#include "backends/headless/Harness.hpp"
#include "core/Global.hpp"
#include "engine/Node.hpp"
#include "game/GameClasses.hpp"

#include <filesystem>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {

void BM_SaveGameOnTheMainThread(benchmark::State& state) {
    // Below the working folder: a real disk, unlike a tmpfs temporary folder.
    const auto folder =
        std::filesystem::current_path() / ("save-game-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        headless::Harness::Options options;
        options.data_folder = folder;
        headless::Harness h(game::game_classes(), options);
        if (!h.load(app::default_scene())) {
            state.SkipWithError("the demo scene was refused");
            return;
        }
        h.frame();
        core::Global& global = *h.game().root()->get_component<core::Global>();
        core::Registry& registry = core::Global::registry(h.game());
        std::size_t flag = 0;
        for (auto _ : state) {
            registry.seen_arr[flag % registry.seen_arr.size()] ^= true;
            ++flag;
            global.SaveGame();
        }
        global.flush_saves();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveGameOnTheMainThread)->Unit(benchmark::kMicrosecond);

} // namespace
