// The simulated ad networks' settings file, and the behaviours of the simulated screen that
// the game's tests do not reach.

#include "platform/AdSimulation.hpp"

#include "platform/SimulatedAdScreen.hpp"
#include "support/TestFolder.hpp"

#include <fstream>

#include <gtest/gtest.h>

namespace platform {
namespace {

using Watch = AdNetworkBehaviour::Watch;

// Each network leaves out different keys, so the defaults show up one by one: primary gets 1 load
// second and no show failure, secondary gets a fill of 1 and a complete watch. A key given for one
// network must not leak into the other.
TEST(PlatformAdSimulation, MissingNetworksAndKeysTakeTheirDefaults) {
    const AdSimulationFile file = parse_ad_simulation(
        R"({"primary": {"fill": 0.25, "watch": "close_early"},
            "secondary": {"load_seconds": 3, "show_fails": true, "show_seconds": 2}})",
        "ads.json");
    // The message after << is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(file.problems.empty()) << file.problems.front();
    const AdSimulation& s = file.simulation;
    EXPECT_EQ(s.primary.fill, 0.25);
    EXPECT_EQ(s.primary.watch, Watch::CloseEarly);
    EXPECT_EQ(s.primary.load_seconds, 1);
    EXPECT_FALSE(s.primary.show_fails);
    EXPECT_EQ(s.secondary.fill, 1);
    EXPECT_EQ(s.secondary.load_seconds, 3);
    EXPECT_TRUE(s.secondary.show_fails);
    EXPECT_EQ(s.secondary.show_seconds, 2);
    EXPECT_EQ(s.secondary.watch, Watch::Complete);
}

struct Malformed {
    // Becomes part of the test's name through the generator below, so it must be unique and hold
    // only letters, digits or underscores.
    const char* what;
    const char* json;
    // The whole expected line, in the form "file: key: message". It is compared exactly, so any
    // change of wording in the parser needs a change here.
    const char* problem;
};

class PlatformAdSimulationRefused : public ::testing::TestWithParam<Malformed> {};

TEST_P(PlatformAdSimulationRefused, NamesFileAndKeyAndKeepsEveryDefault) {
    const AdSimulationFile file = parse_ad_simulation(GetParam().json, "sim.json");
    // Stops the test unless there is exactly one problem, which also guards the index on the next
    // line.
    ASSERT_EQ(file.problems.size(), 1u);
    EXPECT_EQ(file.problems[0], GetParam().problem);
    // The "FillOutOfRange" case shows why both networks are checked: its secondary fill of 0 is
    // valid, yet the bad primary fill of 1.5 makes the secondary keep its default of 1 too.
    EXPECT_EQ(file.simulation.primary.fill, 1) << "nothing of a refused file is taken";
    EXPECT_EQ(file.simulation.secondary.fill, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlatformAdSimulationRefused,
    ::testing::Values(
        Malformed{"NotJson", R"({"primary": )", "sim.json: (file): is not valid JSON"},
        Malformed{"FillOutOfRange", R"({"secondary": {"fill": 0}, "primary": {"fill": 1.5}})",
                  "sim.json: primary.fill: must be a number from 0 to 1"},
        Malformed{"FillAsText", R"({"primary": {"fill": "all"}})",
                  "sim.json: primary.fill: must be a number from 0 to 1"},
        Malformed{"Watch", R"({"secondary": {"watch": "never"}})",
                  "sim.json: secondary.watch: must be \"complete\" or \"close_early\""},
        Malformed{"ShowFails", R"({"secondary": {"show_fails": 1}})",
                  "sim.json: secondary.show_fails: must be true or false"},
        Malformed{"UnknownKey", R"({"primary": {"fil": 0}})",
                  "sim.json: primary.fil: is not a setting (fill, load_seconds, show_fails, "
                  "watch, show_seconds)"},
        Malformed{"UnknownNetwork", R"({"tertiary": {}})",
                  "sim.json: tertiary: is not a network (primary, secondary)"},
        Malformed{"NetworkNotAnObject", R"({"primary": 0})",
                  "sim.json: primary: must be an object of settings"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(PlatformAdSimulation, AFileThatDoesNotExistIsNoProblem) {
    const auto folder = testing_support::fresh_test_folder();
    const AdSimulationFile missing = read_ad_simulation(folder / "none.json");
    EXPECT_FALSE(missing.found);
    EXPECT_TRUE(missing.problems.empty());
    // The stream is a temporary, so it is closed at the end of this statement and the text is on
    // disk before the file is read.
    std::ofstream(folder / "zero.json") << R"({"primary": {"fill": 0}})";
    const AdSimulationFile read = read_ad_simulation(folder / "zero.json");
    EXPECT_TRUE(read.found);
    // Zero is the lowest fill allowed and differs from the default of 1, so it can only have come
    // from the file.
    EXPECT_EQ(read.simulation.primary.fill, 0);
}

// The window's close button: before the countdown ends it is "closed early".
TEST(PlatformAdScreen, ClosingByHandIsWatchedOnlyOnceTheCountdownHasEnded) {
    // The countdown is 5 seconds: closing after 2 reports false, closing after 6 reports true.
    for (const double watched_for : {2.0, 6.0}) {
        SimulatedAdScreen screen(/*closes_itself=*/false);
        // Stays empty until the callback runs, which keeps "not answered yet" apart from "answered
        // with false".
        std::optional<bool> watched;
        ASSERT_NE(screen.open({0, "net", "rewarded", 5, true}, Watch::Complete,
                              [&](bool w) { watched = w; }),
                  0);
        // A return of 0 means that the panel was refused. The first one stays open, and its
        // callback still gets the answer later.
        EXPECT_EQ(screen.open({0, "net", "other", 5, false}, Watch::Complete, nullptr), 0)
            << "one panel at a time";
        // With closes_itself false, even 6 seconds leave the panel open, so only close() ends it
        // and triggers the answer.
        screen.advance(watched_for);
        EXPECT_TRUE(screen.panel()) << "the window's panel waits for the player";
        screen.close();
        EXPECT_FALSE(screen.panel());
        ASSERT_TRUE(watched.has_value());
        EXPECT_EQ(*watched, watched_for > 5);
    }
}

} // namespace
} // namespace platform
