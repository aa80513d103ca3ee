/*
 * Feeds argument lists to the command line parser and checks the parsed result or the exact
 * refusal. On success the parser returns a value holding the command and its options; on failure
 * it returns an empty one and puts the reason in the error string. The tests assert the result
 * before reading through it, and print that reason if the assertion fails. Refusals that differ
 * only in their arguments and message are rows of one table at the end.
 */
#include "app/CommandLine.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(CommandLineRun, ReplayScreenshotAndPlatform) {
    std::string error;
    const auto cl = parse_command_line({"--replay", "walk.txt", "--screenshot", "out.png",
                                        "--platform", "android", "--ad-sim", "ads.json"},
                                       error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->command, Command::Run);
    EXPECT_FALSE(cl->run.headless);
    EXPECT_EQ(cl->run.replay, "walk.txt");
    EXPECT_EQ(cl->run.screenshot, "out.png");
    EXPECT_EQ(cl->run.platform, platform::PlatformKind::Android);
    EXPECT_EQ(cl->run.ad_sim, "ads.json");
}

// The same --replay names a file to play in a plain run but the file to write under solve, so it
// lands in a field of its own. A word without dashes becomes a positional argument. With its value
// left out, solve answers with its usage line, not with the "needs a value" message of a plain
// run.
TEST(CommandLineSolve, TheOrderWrittenAsAReplayFromASave) {
    std::string error;
    const auto cl = parse_command_line(
        {"solve", "scene.json", "--replay", "order.replay", "--save", "game.txt"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->command, Command::Solve);
    EXPECT_EQ(cl->arguments, std::vector<std::string>{"scene.json"});
    EXPECT_EQ(cl->solve_replay, "order.replay");
    EXPECT_EQ(cl->solve_save, "game.txt");
    EXPECT_FALSE(parse_command_line({"solve", "scene.json", "--replay"}, error));
    EXPECT_EQ(error, "use: solve FILE [--save SAVE] [--required] [--replay OUT]");
}

TEST(CommandLineRun, AHeadlessReplay) {
    std::string error;
    const auto cl = parse_command_line({"--headless", "--replay", "walk.txt"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->run.headless);
    EXPECT_EQ(cl->run.replay, "walk.txt");
    EXPECT_TRUE(cl->run.screenshot.empty());
    EXPECT_FALSE(cl->run.watch);
}

TEST(CommandLineRun, WatchingTheSceneInAWindowOrWithout) {
    for (const bool headless : {false, true}) {
        std::vector<std::string> args{"--watch", "--scene", "edit.json"};
        // Put in front, so --headless is also tried before the other options and must not disturb
        // how they are read.
        if (headless)
            args.insert(args.begin(), "--headless");
        std::string error;
        const auto cl = parse_command_line(args, error);
        ASSERT_TRUE(cl) << error;
        EXPECT_TRUE(cl->run.watch);
        EXPECT_EQ(cl->run.headless, headless);
        EXPECT_EQ(cl->run.scene, "edit.json");
    }
}

TEST(CommandLineRun, TheLogLevelShown) {
    std::string error;
    const auto chosen = parse_command_line({"--log", "info"}, error);
    ASSERT_TRUE(chosen) << error;
    EXPECT_EQ(chosen->run.log_level, engine::LogLevel::Info);
    // No arguments at all is a valid run. The level stays unset, not filled with a default, so the
    // caller can tell that nobody chose one.
    const auto unchosen = parse_command_line({}, error);
    ASSERT_TRUE(unchosen) << error;
    EXPECT_FALSE(unchosen->run.log_level);
}

struct BadArguments {
    std::vector<std::string> args;
    std::string error;
};

class CommandLineRefused : public ::testing::TestWithParam<BadArguments> {};

TEST_P(CommandLineRefused, WithAClearReason) {
    std::string error;
    EXPECT_FALSE(parse_command_line(GetParam().args, error));
    // The whole message is compared, so rewording one in the parser means changing its row here
    // too.
    EXPECT_EQ(error, GetParam().error);
}

// Two rows guard what is echoed back to the terminal. The escape byte in the seed comes back as
// the four visible characters \x1b, so the terminal does not act on it. A value of 5000 nines is
// cut to 80 and followed by three dots. An unknown argument is named by itself, without the value
// after it.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineRefused,
    ::testing::Values(
        BadArguments{{"--replay"}, "--replay needs a value"},
        BadArguments{{"--screenshot"}, "--screenshot needs a value"},
        BadArguments{{"--ad-sim"}, "--ad-sim needs a value"},
        BadArguments{{"--headless", "--screenshot", "a.png"},
                     "--screenshot captures the window: leave out --headless"},
        BadArguments{{"--log", "debug"}, "--log must be info, warning or error, not debug"},
        BadArguments{{"--platform", "amiga"},
                     "--platform must be android, web, ios or desktop, not amiga"},
        BadArguments{{"--headless", "--foo"}, "unknown argument --foo"},
        BadArguments{{"--foo", "1"}, "unknown argument --foo"},
        BadArguments{{"--data-dir", ""}, "--data-dir needs a value, not an empty one"},
        BadArguments{{"--seed", "1\x1b[2J"}, "--seed needs a whole number, not 1\\x1b[2J"},
        BadArguments{{"--frames", std::string(5000, '9')},
                     "--frames needs a whole number of frames, not " + std::string(80, '9') +
                         "..."}));

} // namespace
} // namespace app
