// Loading a scene file of 5,000 nodes (50 rooms of 99 children), against a budget of 50 ms in a
// release build. Three files:
//   rooms   what a room holds: half plain sprites, a quarter hidden UI panels, a quarter items
//           with a sprite, a component with designer fields and two references, some with a
//           collider (0.8 MB);
//   heavy   every node such an item, turned and scaled (the worst case, 1.8 MB);
//   repeats the heavy scene written with one repeat per room.

#include "engine/ClassRegistry.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/scene/SceneLoader.hpp"

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRooms = 50;
constexpr int kPiecesPerRoom = 99; // with the rooms and the root: 5,000 nodes

class Tile : public engine::Component {
  public:
    int number = 0;
    float weight = 0;
    std::string picture;
    engine::Vec2 home;
    engine::Color tint;
    engine::Handle<engine::Node> neighbour;
    engine::Handle<Tile> next;
    std::vector<int> values;

    static void describe(engine::Describe<Tile>& d) {
        d.field("number", &Tile::number)
            .field("weight", &Tile::weight)
            .field("picture", &Tile::picture)
            .field("home", &Tile::home)
            .field("tint", &Tile::tint)
            .field("neighbour", &Tile::neighbour)
            .field("next", &Tile::next)
            .field("values", &Tile::values);
    }
};

const engine::ClassRegistry& classes() {
    static const engine::ClassRegistry c = [] {
        engine::ClassRegistry r;
        r.add<Tile>("Tile");
        return r;
    }();
    return c;
}

// Child `i` of a room, referring to child `next` of the same room, which is an item too.
std::string item(int room, int i, int next_item, const std::string& transform) {
    const std::string n = std::to_string(i);
    const std::string next = std::to_string(next_item);
    std::string text = R"({"name": "b)" + n + R"(", "position": [)" + std::to_string(i * 10) +
                       ", " + std::to_string(room * 10) + "]" + transform +
                       R"(, "sprite": {"picture": "pieces/b)" + n +
                       R"(.png", "sorting_order": 2, "size": [64, 64]},)";
    if (i % 5 == 0)
        text += R"( "collider": {"size": [60, 60], "trigger": false},)";
    return text + R"( "components": [{"type": "Tile", "number": )" + n +
           R"(, "weight": 0.5, "picture": "b)" + n +
           R"(.png", "home": [1, 2], "tint": "#ffcc00", "neighbour": "../b)" + next +
           R"(", "next": "room)" + std::to_string(room) + "/b" + next +
           R"(", "values": [1, 2, 3, 4]}]})";
}

std::string heavy_child(int room, int i) {
    return item(room, i, i % kPiecesPerRoom + 1, R"(, "rotation": 45, "scale": [1.5, 1.5])");
}

// Children 3, 7, 11 ... 99 are items; each refers to the next.
std::string room_child(int room, int i) {
    const std::string n = std::to_string(i);
    const std::string position =
        R"(, "position": [)" + std::to_string(i * 10) + ", " + std::to_string(room * 10) + "]";
    if (i % 4 == 3)
        return item(room, i, i + 4 > kPiecesPerRoom ? 3 : i + 4, "");
    if (i % 4 == 2)
        return R"({"name": "panel)" + n + R"(", "active": false)" + position +
               R"(, "image": {"picture": "ui/panel.png", "size": [200, 100]}})";
    return R"({"name": "b)" + n + "\"" + position + R"(, "sprite": {"picture": "rooms/deco)" + n +
           R"(.png", "sorting_order": 1}})";
}

template <class Child> std::string scene_of(Child child) {
    std::string text = R"({"name": "Canvas", "children": [)";
    for (int room = 0; room < kRooms; ++room) {
        text += (room ? ",\n" : "\n") + std::string(R"({"name": "room)") + std::to_string(room) +
                R"(", "children": [)";
        for (int i = 1; i <= kPiecesPerRoom; ++i)
            text += (i > 1 ? ",\n  " : "\n  ") + child(room, i);
        text += "]}";
    }
    return text + "]}\n";
}

std::string repeated_scene() {
    std::string text = R"({"name": "Canvas", "children": [)";
    for (int room = 0; room < kRooms; ++room) {
        const std::string r = std::to_string(room);
        text += (room ? ",\n" : "\n") + std::string(R"({"name": "room)") + r +
                R"(", "children": [{"repeat": {"name": "b{n}", "from": 1, "to": )" +
                std::to_string(kPiecesPerRoom) + R"(, "step": [10, 0]},
  "node": {"position": [0, )" +
                std::to_string(room * 10) + R"(], "rotation": 45, "scale": [1.5, 1.5],
    "sprite": {"picture": "pieces/b{n}.png", "sorting_order": 2, "size": [64, 64]},
    "components": [{"type": "Tile", "number": "{n}", "weight": 0.5, "picture": "b{n}.png",
      "home": [1, 2], "tint": "#ffcc00", "neighbour": ".", "next": "room)" +
                r + R"(/b{n}", "values": [1, 2, 3, 4]}]}}]})";
    }
    return text + "]}\n";
}

// A scene file in a folder of its own under the system's temporary folder, removed afterwards.
class TempScene {
  public:
    explicit TempScene(const std::string& text) {
        std::random_device seed;
        folder_ = std::filesystem::temp_directory_path() /
                  ("fernwick_scene_bench_" + std::to_string(seed()));
        std::filesystem::create_directories(folder_);
        std::ofstream(file(), std::ios::binary) << text;
    }
    ~TempScene() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TempScene(const TempScene&) = delete;
    TempScene& operator=(const TempScene&) = delete;
    [[nodiscard]] std::filesystem::path file() const { return folder_ / "scene.json"; }

  private:
    std::filesystem::path folder_;
};

void load_each_iteration(benchmark::State& state, const std::string& text) {
    const TempScene scene(text);
    std::optional<engine::Game> game;
    for (auto _ : state) {
        state.PauseTiming();
        game.reset();
        game.emplace(classes(), platform::Services{});
        state.ResumeTiming();
        const engine::SceneLoadResult result = engine::load_scene(*game, scene.file());
        if (!result.loaded) {
            state.SkipWithError(to_string(result.problems.front()).c_str());
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_SceneLoad5000Nodes(benchmark::State& state) {
    load_each_iteration(state, scene_of(room_child));
}
BENCHMARK(BM_SceneLoad5000Nodes)->Unit(benchmark::kMillisecond);

void BM_SceneLoad5000HeavyNodes(benchmark::State& state) {
    load_each_iteration(state, scene_of(heavy_child));
}
BENCHMARK(BM_SceneLoad5000HeavyNodes)->Unit(benchmark::kMillisecond);

void BM_SceneLoad5000NodesFromRepeats(benchmark::State& state) {
    load_each_iteration(state, repeated_scene());
}
BENCHMARK(BM_SceneLoad5000NodesFromRepeats)->Unit(benchmark::kMillisecond);

} // namespace
