// The walkthrough draws the star chart's constellation with one drag through many nodes: the
// replay reads such a drag, and plays it as one stroke (press, every node in turn, release).

#include "app/Replay.hpp"
#include "backends/headless/Harness.hpp"
#include "game/GameClasses.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(ReplayDrawnPath, ReadsTheNodesOnTheWayInOrder) {
    std::string error;
    const auto steps = app::parse_replay("drag a b c d\ndrag a b\n", error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 2u);
    EXPECT_EQ((*steps)[0].path, "a");
    EXPECT_EQ((*steps)[0].via, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ((*steps)[0].target, "d");
    EXPECT_TRUE((*steps)[1].via.empty());
    EXPECT_EQ((*steps)[1].target, "b");
}

TEST(ReplayDrawnPath, ADragNeedsTwoNodes) {
    std::string error;
    EXPECT_FALSE(app::parse_replay("wait 1\ndrag a\n", error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

// A node on the way that is hidden stops the replay there, naming it.
TEST(ReplayDrawnPath, AHiddenNodeOnTheWayFailsTheStep) {
    headless::Harness h(game::game_classes());
    ASSERT_TRUE(h.load_text(R"({"name": "root", "children": [
        {"name": "a", "position": [-100, 0], "collider": {"size": [40, 40]}},
        {"name": "b", "active": false},
        {"name": "c", "position": [100, 0], "collider": {"size": [40, 40]}}]})"));
    std::string error;
    const auto steps = app::parse_replay("drag a b c\n", error);
    ASSERT_TRUE(steps) << error;
    EXPECT_FALSE(app::play_replay(h, *steps, error));
    EXPECT_NE(error.find("\"b\" is not shown"), std::string::npos) << error;
}

} // namespace
