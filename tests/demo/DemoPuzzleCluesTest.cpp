// The clues drawn in the lodge tell the answers the puzzles accept: the spice rack chart on the
// fridge hangs each jar (its label and its spice's colour) where the carousel wants it, the
// turntable's engraved key puts each stud in its end cell, and the sliding box's tray and
// windowsill prop paint each block's colour on its target cell.

#include "app/GameRun.hpp"
#include "backends/headless/Harness.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "puzzles/Move_Row_Col.hpp"
#include "puzzles/Swap_Move.hpp"
#include "puzzles/move_puzzle1.hpp"
#include "support/ShippedLodge.hpp"

#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace {

const std::filesystem::path kGameFolder = app::game_folder();

class DemoPuzzleClues : public ::testing::Test {
  protected:
    void SetUp() override {
        harness_ = testing_support::shipped_lodge();
        ASSERT_NE(harness_, nullptr);
    }

    // The label of a node, empty when it has none; the test fails when the node is missing.
    std::string label(const std::string& path) {
        engine::NodeRef n = harness_->find(path);
        EXPECT_NE(n, nullptr) << path;
        return n && n->text() ? n->text()->text : std::string();
    }

    // A jar as the player tells it apart: its label and the colour of the spice in it (white
    // when it shows none).
    std::pair<std::string, engine::Color> jar_look(const std::string& path) {
        engine::NodeRef spice = harness_->find(path + "/spice");
        return {label(path), spice && spice->sprite() ? spice->sprite()->color : engine::Color{}};
    }

    std::unique_ptr<headless::Harness> harness_;
};

TEST_F(DemoPuzzleClues, TheSpiceRackChartHangsEveryJarWhereTheCarouselWantsIt) {
    using puzzles::move_puzzle1;
    std::map<int, std::pair<std::string, engine::Color>> wanted; // cell: the jar there
    for (int piece = 1; piece <= move_puzzle1::kCells; ++piece) {
        const auto jar = jar_look("zoom_container/zoom20/b" + std::to_string(piece));
        const bool counted = piece <= move_puzzle1::total_objects;
        EXPECT_EQ(jar.first.empty(), !counted) << "only the counted jars carry a label: b" << piece;
        if (!counted)
            continue;
        // A jar on no cycle never leaves its hook.
        const int cell = move_puzzle1::on_a_cycle(piece)
                             ? move_puzzle1::ans_arr[static_cast<std::size_t>(piece - 1)]
                             : piece;
        wanted[cell] = jar;
    }
    int scrambled = 0;
    for (int cell = 1; cell <= move_puzzle1::kCells; ++cell) {
        const std::string path = "zoom_container/zoom6/spice_chart/h" + std::to_string(cell);
        engine::NodeRef hook = harness_->find(path);
        const auto it = wanted.find(cell);
        if (it == wanted.end()) {
            EXPECT_EQ(hook, nullptr) << "the chart leaves a hook for an empty jar blank: " << path;
            continue;
        }
        EXPECT_EQ(jar_look(path), it->second) << path;
        if (jar_look("zoom_container/zoom20/b" + std::to_string(cell)) != it->second)
            ++scrambled;
    }
    EXPECT_GE(scrambled, 8) << "the carousel starts far from the chart";
}

TEST_F(DemoPuzzleClues, TheTurntableKeyShowsEveryStudInItsEndCell) {
    engine::NodeRef plate = harness_->find("zoom_container/zoom19");
    ASSERT_NE(plate, nullptr);
    const auto* turntable = plate->get_component<puzzles::Swap_Move>();
    ASSERT_NE(turntable, nullptr);
    // The key's first row is the top row of sockets, left to the empty pieces; k1 to k8 stand
    // for cells 5 to 12.
    constexpr int kFirstKeyCell = 5;
    for (int stud = 1; stud <= puzzles::Swap_Move::kCheckedPieces; ++stud) {
        const int cell = turntable->ans_arr[static_cast<std::size_t>(stud - 1)];
        ASSERT_GE(cell, kFirstKeyCell) << "stud " << stud << " ends in the empty row";
        EXPECT_EQ(label("zoom_container/zoom19/key/k" + std::to_string(cell - kFirstKeyCell + 1)),
                  std::to_string(stud))
            << "cell " << cell;
    }
}

// Where a picture of the seven by seven tray puts its rectangles filled with `fill`: the cells
// under their centres.
struct Grid {
    double origin;
    double pitch;
};

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<int> cells_painted(const std::filesystem::path& picture, const std::string& fill,
                               Grid grid) {
    const std::string svg = read_file(picture);
    const std::regex rect(
        R"re(<rect x="([0-9.]+)" y="([0-9.]+)" width="([0-9.]+)" height="([0-9.]+)"[^>]*fill=")re" +
        fill + "\"");
    std::vector<int> cells;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rect); it != std::sregex_iterator();
         ++it) {
        const double cx = std::stod((*it)[1]) + std::stod((*it)[3]) / 2;
        const double cy = std::stod((*it)[2]) + std::stod((*it)[4]) / 2;
        const int col = static_cast<int>((cx - grid.origin) / grid.pitch);
        const int row = static_cast<int>((cy - grid.origin) / grid.pitch);
        cells.push_back(row * 7 + col + 1);
    }
    return cells;
}

TEST(DemoPuzzleCluesArt, TheSlidingBoxTrayAndItsPropPaintEachBlocksColourOnItsTarget) {
    struct Picture {
        const char* file;
        Grid grid;
    };
    const Picture pictures[] = {{"art/pieces/tray.svg", {12, 88}},
                                {"art/props/slide_box.svg", {15, 10}},
                                {"art/props/slide_box_done.svg", {15, 10}}};
    struct Block {
        int number;
        const char* art;
        const char* colour;
    };
    const Block blocks[] = {{1, "art/pieces/block_red.svg", "#c0392b"},
                            {2, "art/pieces/block_blue.svg", "#2d4f7b"},
                            {3, "art/pieces/block_green.svg", "#2f6b45"},
                            {4, "art/pieces/block_yellow.svg", "#e6c12e"}};
    for (const Block& b : blocks) {
        ASSERT_NE(read_file(kGameFolder / b.art).find(std::string("fill=\"") + b.colour + "\""),
                  std::string::npos)
            << b.art << " is drawn in " << b.colour;
        const int target = puzzles::Move_Row_Col::ans_pos_arr[static_cast<std::size_t>(b.number)];
        for (const Picture& p : pictures)
            EXPECT_EQ(cells_painted(kGameFolder / p.file, b.colour, p.grid),
                      std::vector<int>{target})
                << p.file << ", block " << b.number;
    }
}

} // namespace
