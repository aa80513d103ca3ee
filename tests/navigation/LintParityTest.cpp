// Whatever a room or a spot complains about at run time from its designer data, the scene
// linter reports before the game runs: each case mutates the rooms fixture, plays it, and
// finds the run-time error and the linter's problem for the same node and field.

#include "engine/scene/SceneLoader.hpp"
#include "game/GameClasses.hpp"
#include "support/RoomsGame.hpp"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace navigation::test {
namespace {

struct Mutation {
    const char* name;
    const char* from; // text of the fixture, replaced once
    const char* to;
    const char* node; // where the linter reports it
    const char* field;
    const char* tap = "Bg1/zoom1"; // what the player taps in room 1
};

void PrintTo(const Mutation& m, std::ostream* out) {
    *out << m.name;
}

std::string fixture_text() {
    std::ifstream in(std::filesystem::path(FW_FIXTURES) / "navigation" / "rooms.json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class NavigationLintParity : public ::testing::TestWithParam<Mutation> {};

TEST_P(NavigationLintParity, WhatTheRunLogsTheLinterReports) {
    std::string text = fixture_text();
    const std::size_t at = text.find(GetParam().from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string_view(GetParam().from).size(), GetParam().to);
    // Beside the fixture, so that its pictures are found as they are for the fixture itself.
    const auto scene = std::filesystem::path(FW_FIXTURES) / "navigation" /
                       ("mutated_" + std::string(GetParam().name) + ".json");
    std::ofstream(scene) << text;

    bool problem_found = false;
    for (const auto& p : engine::lint_scene(game::game_classes(), scene))
        problem_found |= p.node_path == GetParam().node && p.field == GetParam().field;

    FixtureGame g(testing_support::GamePlace{scene, testing_support::fresh_test_folder()});
    std::filesystem::remove(scene);
    play_rooms(g);
    g.harness().run(kGateTime);
    ASSERT_TRUE(g.harness().tap(GetParam().tap));
    g.harness().run(1);
    EXPECT_TRUE(g.logged_errors()) << "the mutation shows at run time";
    EXPECT_TRUE(problem_found) << "no lint problem at " << GetParam().node << " "
                               << GetParam().field << "; the run logged:" << g.log_text();
}

INSTANTIATE_TEST_SUITE_P(
    Mutations, NavigationLintParity,
    ::testing::Values(Mutation{"RoomClueNotANumber", "\"seen_true\": \"7,8\"",
                               "\"seen_true\": \"7,x\"", "Canvas/Bg1", "Bg_Enter.seen_true"},
                      Mutation{"RoomClueOutOfRange", "\"seen_true\": \"7,8\"",
                               "\"seen_true\": \"7,300\"", "Canvas/Bg1", "Bg_Enter.seen_true"},
                      Mutation{"SpotClueNotANumber", "\"seen_true\": \"11,12\"",
                               "\"seen_true\": \"11;12\"", "Canvas/Bg1/zoom1",
                               "Zoom_Touch.seen_true"},
                      Mutation{"SpotClueOutOfRange", "\"seen_true\": \"11,12\"",
                               "\"seen_true\": \"-3\"", "Canvas/Bg1/zoom1", "Zoom_Touch.seen_true"},
                      Mutation{"EndConditionWithoutKeyword", "\"obj3,door2\"", "\"obj3,hit2\"",
                               "Canvas/Bg1/zoom2", "Zoom_Touch.zoom_end_conditions", "Bg1/zoom2"},
                      Mutation{"EndConditionOutOfRange", "\"obj3,door2\"", "\"obj3,door200\"",
                               "Canvas/Bg1/zoom2", "Zoom_Touch.zoom_end_conditions", "Bg1/zoom2"},
                      Mutation{"SpotWithoutNumber", "\"name\": \"zoom2\"", "\"name\": \"zoomB\"",
                               "Canvas/Bg1/zoomB", "Zoom_Touch.zoom_num"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace navigation::test
