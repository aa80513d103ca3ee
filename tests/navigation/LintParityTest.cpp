// Whatever a room, a spot or a door complains about at run time from its designer data, the
// scene linter reports before the game runs: each case mutates a fixture, plays it, and finds
// the run-time error and the linter's problem for the same node and field.

#include "core/Title.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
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
    const char* fixture; // below tests/fixtures
    const char* from;    // text of the fixture, replaced once
    const char* to;
    const char* node; // where the linter reports it
    const char* field;
    const char* tap = "Bg1/zoom1"; // what the player taps in room 1
};

void PrintTo(const Mutation& m, std::ostream* out) {
    *out << m.name;
}

std::string fixture_text(const char* fixture) {
    std::ifstream in(std::filesystem::path(FW_FIXTURES) / fixture);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class NavigationLintParity : public ::testing::TestWithParam<Mutation> {};

TEST_P(NavigationLintParity, WhatTheRunLogsTheLinterReports) {
    std::string text = fixture_text(GetParam().fixture);
    const std::size_t at = text.find(GetParam().from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string_view(GetParam().from).size(), GetParam().to);
    const auto scene = testing_support::fresh_test_folder("fw_lint_parity") / "scene.json";
    std::ofstream(scene) << text;

    bool problem_found = false;
    for (const auto& p : engine::lint_scene(game::game_classes(), scene))
        problem_found |= p.node_path == GetParam().node && p.field == GetParam().field;

    FixtureGame g(testing_support::GamePlace{scene, testing_support::fresh_test_folder()});
    std::filesystem::remove(scene);
    g.start();
    if (g.harness().component<core::Title>("Title"))
        g.play();
    g.harness().run(kGateTime);
    ASSERT_TRUE(g.harness().tap(GetParam().tap));
    g.harness().run(1);
    EXPECT_TRUE(g.logged_errors()) << "the mutation shows at run time";
    EXPECT_TRUE(problem_found) << "no lint problem at " << GetParam().node << " "
                               << GetParam().field << "; the run logged:" << g.log_text();
}

INSTANTIATE_TEST_SUITE_P(
    Mutations, NavigationLintParity,
    ::testing::Values(
        Mutation{"RoomClueNotANumber", "navigation/rooms.json", "\"seen_true\": \"7,8\"",
                 "\"seen_true\": \"7,x\"", "Canvas/Bg1", "Bg_Enter.seen_true"},
        Mutation{"RoomClueOutOfRange", "navigation/rooms.json", "\"seen_true\": \"7,8\"",
                 "\"seen_true\": \"7,300\"", "Canvas/Bg1", "Bg_Enter.seen_true"},
        Mutation{"SpotClueNotANumber", "navigation/rooms.json", "\"seen_true\": \"11,12\"",
                 "\"seen_true\": \"11;12\"", "Canvas/Bg1/zoom1", "Zoom_Touch.seen_true"},
        Mutation{"SpotClueOutOfRange", "navigation/rooms.json", "\"seen_true\": \"11,12\"",
                 "\"seen_true\": \"-3\"", "Canvas/Bg1/zoom1", "Zoom_Touch.seen_true"},
        Mutation{"EndConditionWithoutKeyword", "navigation/rooms.json", "\"obj3,door2\"",
                 "\"obj3,hit2\"", "Canvas/Bg1/zoom2", "Zoom_Touch.zoom_end_conditions",
                 "Bg1/zoom2"},
        Mutation{"EndConditionOutOfRange", "navigation/rooms.json", "\"obj3,door2\"",
                 "\"obj3,door200\"", "Canvas/Bg1/zoom2", "Zoom_Touch.zoom_end_conditions",
                 "Bg1/zoom2"},
        Mutation{"ArrowToNoRoom", "navigation/rooms.json", "\"right_bg_num\": 2, \"seen_true\"",
                 "\"right_bg_num\": 7, \"seen_true\"", "Canvas/Bg1", "Bg_Enter.right_bg_num",
                 "inventory/right_arw"},
        Mutation{"DoorClueOutOfRange", "navigation/doors.json",
                 "{\"type\": \"Door_script\", \"door_val\": 3}",
                 "{\"type\": \"Door_script\", \"door_val\": 3, \"saw_another_hint\": 105}",
                 "Canvas/Bg1/door5", "Door_script.saw_another_hint", "Bg1/door5"},
        Mutation{"RemovalConditionNamesNoFlag", "interaction/room.json",
                 "\"iobj_conditions\": \"obj3\"", "\"iobj_conditions\": \"lamp3\"",
                 "Canvas/Bg1/obj7", "Object_Collect.iobj_remove", "Bg1/obj7"},
        Mutation{"RemovalOfNoItem", "interaction/room.json",
                 "\"iobj_remove\": \"3\", \"iobj_conditions\": \"obj3\"",
                 "\"iobj_remove\": \"-3\", \"iobj_conditions\": \"obj7\"", "Canvas/Bg1/obj7",
                 "Object_Collect.iobj_remove", "Bg1/obj7"},
        Mutation{"SpotWithoutNumber", "navigation/rooms.json", "\"name\": \"zoom2\"",
                 "\"name\": \"zoomB\"", "Canvas/Bg1/zoomB", "Zoom_Touch.zoom_num"}),
    [](const auto& info) { return std::string(info.param.name); });

// The bar reads an inner list only when its item is tapped, long after the start: the linter
// finds a list whose opening item or clue is no number from 0 to 104 at once.
TEST(NavigationLint, InnerListsThatCanNeverWorkAreReported) {
    std::string text = fixture_text("navigation/rooms.json");
    const std::string list = "\"inner1\": \"5,31,32\"";
    text.replace(text.find(list), list.size(), "\"inner1\": \"-5,31\", \"inner2\": \"6,x\"");
    std::vector<std::string> fields;
    for (const auto& p : engine::lint_scene_text(game::game_classes(), text, "rooms.json"))
        if (p.node_path == "Canvas/zoom_container")
            fields.push_back(p.field);
    EXPECT_EQ(fields, (std::vector<std::string>{"Container_Zoom.inner1", "Container_Zoom.inner2"}));
}

} // namespace
} // namespace navigation::test
