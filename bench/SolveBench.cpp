// The scene analysis on the demo and on a generated scene ten times its size: both must stay
// interactive for a designer who runs it after every edit.

#include "analysis/StudiedScene.hpp"
#include "game/GameClasses.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {

// A chain of `links` rooms: each room's spot reveals a door, the door holds an item, the item
// opens a board, and the board reveals the next room's spot; the last board ends the game.
std::string chain_scene(int links) {
    std::string rooms, views;
    for (int k = 1; k <= links; ++k) {
        const std::string n = std::to_string(k), room = "Bg" + n;
        const bool last = k == links;
        const std::string next =
            last ? "" : "\"Bg" + std::to_string(k + 1) + "/zoom" + std::to_string(k + 1) + "\"";
        rooms +=
            std::string(k == 1 ? "" : ",") + "{\"name\": \"" + room + "\", \"children\": [" +
            "{\"name\": \"zoom" + n + "\"" + (k == 1 ? "" : ", \"active\": false") +
            ", \"components\": [{\"type\": \"Zoom_Touch\", \"show_arr\": [\"" + room + "/door" + n +
            "\"]}], \"children\": [{\"name\": \"panel\"}, {\"name\": \"object\", \"active\": "
            "false}]}," +
            "{\"name\": \"door" + n +
            "\", \"active\": false, \"components\": [{\"type\": \"Door_script\"}]," +
            " \"children\": [{\"name\": \"panel\"}, {\"name\": \"object\", \"active\": false, "
            "\"children\": [" +
            "{\"name\": \"obj" + n + "\", \"components\": [{\"type\": \"Object_Collect\"}]}]}]}," +
            "{\"name\": \"board" + n +
            "\", \"components\": [{\"type\": \"HitScript\", \"hit_arr\": [" + n + "]" +
            (last ? ", \"char_scale\": 1" : ", \"show_arr\": [" + next + "]") +
            "}], \"children\": [{\"name\": \"panel\"}, {\"name\": \"object\", \"active\": "
            "false}]}]}";
        views += std::string(k == 1 ? "" : ",") + "{\"name\": \"zoom" + n +
                 "\", \"active\": false, \"components\": [{\"type\": \"FindSame\"}]}";
    }
    return "{\"name\": \"Canvas\", \"components\": [{\"type\": \"Global\", \"zoom_container\": "
           "\"zoom_container\"}], \"children\": [" +
           rooms + ", {\"name\": \"zoom_container\", \"children\": [" + views + "]}]}";
}

void solve_file(benchmark::State& state, const std::filesystem::path& file) {
    std::vector<engine::SceneProblem> problems;
    for (auto _ : state) {
        const auto scene = analysis::StudiedScene::load(game::game_classes(), file, problems);
        if (!scene) {
            state.SkipWithError("the scene does not build");
            return;
        }
        const analysis::SolveResult result = scene->solver().solve(scene->solver().fresh_start());
        if (!result.finishable) {
            state.SkipWithError("the scene cannot be finished");
            return;
        }
        state.counters["steps"] = static_cast<double>(result.order.size());
        state.counters["states"] = static_cast<double>(result.states);
    }
}

// What a press of the in-game hint costs once the scene is studied (the first press also
// studies it, as solve_file measures): a search from the play as it stands.
void search_studied(benchmark::State& state, const std::filesystem::path& file) {
    std::vector<engine::SceneProblem> problems;
    const auto scene = analysis::StudiedScene::load(game::game_classes(), file, problems);
    if (!scene) {
        state.SkipWithError("the scene does not build");
        return;
    }
    const analysis::PlayState start = scene->solver().fresh_start();
    for (auto _ : state) {
        const analysis::SolveResult result = scene->solver().solve(start);
        if (!result.finishable) {
            state.SkipWithError("the scene cannot be finished");
            return;
        }
        benchmark::DoNotOptimize(result.order.data());
    }
}

// A scratch file of the generated scene, removed with it.
struct GeneratedScene {
    explicit GeneratedScene(int links)
        : file(std::filesystem::temp_directory_path() /
               ("fernwick_solve_bench_" + std::to_string(::getpid()) + ".json")) {
        std::ofstream(file) << chain_scene(links);
    }
    ~GeneratedScene() { std::filesystem::remove(file); }
    std::filesystem::path file;
};

void BM_SolveDemo(benchmark::State& state) {
    solve_file(state, "games/fernwick/scene.json");
}
BENCHMARK(BM_SolveDemo)->Unit(benchmark::kMillisecond);

// 100 spots, doors, items and boards: ten times the demo's 41 things to do.
void BM_SolveGeneratedTenTimesTheDemo(benchmark::State& state) {
    const GeneratedScene scene(100);
    solve_file(state, scene.file);
}
BENCHMARK(BM_SolveGeneratedTenTimesTheDemo)->Unit(benchmark::kMillisecond);

void BM_HintPressDemo(benchmark::State& state) {
    search_studied(state, "games/fernwick/scene.json");
}
BENCHMARK(BM_HintPressDemo)->Unit(benchmark::kMillisecond);

void BM_HintPressGeneratedTenTimesTheDemo(benchmark::State& state) {
    const GeneratedScene scene(100);
    search_studied(state, scene.file);
}
BENCHMARK(BM_HintPressGeneratedTenTimesTheDemo)->Unit(benchmark::kMillisecond);

} // namespace
