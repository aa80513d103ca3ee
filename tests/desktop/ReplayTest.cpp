/*
 * Tests replays in three stages: parse_replay turns text into steps, load_replay does the same
 * from a file, and play_replay runs the steps on a headless game. Each stage reports failure
 * through its result and one error string, whose exact wording is checked, line number included.
 * The play tests share a fixture that loads a title scene, and its play helper chains parsing and
 * playing.
 */
#include "app/Replay.hpp"

#include "backends/headless/Harness.hpp"
#include "game/GameClasses.hpp"
#include "support/TestFolder.hpp"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace app {
namespace {

using Kind = ReplayStep::Kind;

TEST(ReplayParse, EveryStepKindWithCommentsAndBlankLines) {
    std::string error;
    const auto steps = parse_replay("# a title screen walk\n"
                                    "\n"
                                    "tap Title/Play_Page/Play\n"
                                    "  drag Box/a   Box/b  # move it\n"
                                    "key Escape\n"
                                    "wait 0.25\n"
                                    "expect Title active\n"
                                    "expect Menu/close inactive\n",
                                    error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 6u);
    const auto& s = *steps;
    EXPECT_EQ(s[0].kind, Kind::Tap);
    EXPECT_EQ(s[0].path, "Title/Play_Page/Play");
    EXPECT_EQ(s[0].line, 3);
    EXPECT_EQ(s[1].kind, Kind::Drag);
    // The run of spaces between the paths and the comment after them leave no trace in the step.
    EXPECT_EQ(s[1].path, "Box/a");
    EXPECT_EQ(s[1].target, "Box/b");
    EXPECT_EQ(s[2].kind, Kind::Key);
    EXPECT_EQ(s[2].key, engine::Key::Escape);
    EXPECT_EQ(s[3].kind, Kind::Wait);
    EXPECT_FLOAT_EQ(s[3].seconds, 0.25f);
    EXPECT_EQ(s[4].kind, Kind::Expect);
    EXPECT_TRUE(s[4].active);
    EXPECT_FALSE(s[5].active);
    EXPECT_EQ(s[5].line, 8);
}

TEST(ReplayParse, KeyNamesAreCaseBlind) {
    std::string error;
    const auto steps =
        parse_replay("key left\nkey RIGHT\nkey Up\nkey down\nkey enter\nkey space\nkey Tab\n"
                     "key Shift+TAB\n",
                     error);
    ASSERT_TRUE(steps) << error;
    // Shift+Tab has no key of its own: it is Tab with `shifted` set, which is why Tab stands here
    // twice.
    const engine::Key expected[] = {engine::Key::Left, engine::Key::Right, engine::Key::Up,
                                    engine::Key::Down, engine::Key::Enter, engine::Key::Space,
                                    engine::Key::Tab,  engine::Key::Tab};
    // Must stop the test on a mismatch, since the loop below indexes `expected` by the number of
    // steps.
    ASSERT_EQ(steps->size(), std::size(expected));
    for (std::size_t i = 0; i < steps->size(); ++i) {
        EXPECT_EQ((*steps)[i].key, expected[i]) << i;
        EXPECT_EQ((*steps)[i].shifted, i == 7) << i;
    }
}

struct BadLine {
    const char* text;
    const char* error;
};

class ReplayParseError : public ::testing::TestWithParam<BadLine> {};

TEST_P(ReplayParseError, NamesTheLineAndTheFault) {
    std::string error;
    const std::string text = std::string("wait 1\n# fine so far\n") + GetParam().text + "\ntap X\n";
    EXPECT_FALSE(parse_replay(text, error));
    EXPECT_EQ(error, std::string("line 3: ") + GetParam().error);
}

// The waits fail for different reasons: 4e7 is a valid number above the limit of 86400, while 1e39
// is beyond the range of a float (about 3.4e38) and so is no number at all. The control byte in
// the last case must come out escaped.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReplayParseError,
    ::testing::Values(
        BadLine{"jump Title", "unknown step \"jump\" (tap, drag, key, focus, wait, expect, solve)"},
        BadLine{"tap", "\"tap\" takes one node path"},
        BadLine{"tap a b", "\"tap\" takes one node path"},
        BadLine{"drag a", "\"drag\" takes two node paths"},
        BadLine{"key", "\"key\" takes one key name"},
        BadLine{"key F13", "unknown key \"F13\" (left, right, up, down, escape, enter, space, "
                           "tab, shift, h, shift+tab)"},
        BadLine{"key shift+F13", "unknown key \"shift+F13\" (left, right, up, down, escape, "
                                 "enter, space, tab, shift, h, shift+tab)"},
        BadLine{"wait soon", "\"soon\" is not a number of seconds"},
        BadLine{"wait -1", "\"-1\" is not a number of seconds"},
        BadLine{"wait 1s", "\"1s\" is not a number of seconds"},
        BadLine{"wait nan", "\"nan\" is not a number of seconds"},
        BadLine{"expect Title", "\"expect\" takes a node path and active or inactive"},
        BadLine{"expect Title shown", "expect needs active or inactive, not \"shown\""},
        BadLine{"wait 4e7", "\"wait\" takes at most 86400 seconds, not 4e7"},
        BadLine{"wait 1e39", "\"1e39\" is not a number of seconds"},
        BadLine{"tap\x07 x",
                "unknown step \"tap\\x07\" (tap, drag, key, focus, wait, expect, solve)"}));

TEST(ReplayParse, AVeryLongWordIsCutInTheMessage) {
    std::string error;
    // Ten million letters come back as 80 and three dots, so a file that is no replay cannot flood
    // the message.
    EXPECT_FALSE(parse_replay(std::string(10'000'000, 'j'), error));
    EXPECT_EQ(error, "line 1: unknown step \"" + std::string(80, 'j') +
                         "...\" (tap, drag, key, focus, wait, expect, solve)");
}

TEST(ReplayParse, AByteOrderMarkBeforeTheFirstStepIsSkipped) {
    std::string error;
    // If the three bytes of the mark were kept, they would become part of the first word and
    // "wait" would be an unknown step.
    const auto steps = parse_replay("\xEF\xBB\xBFwait 1\ntap Title\n", error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 2u);
    EXPECT_EQ((*steps)[0].kind, ReplayStep::Kind::Wait);
}

TEST(ReplayLoad, AnUnreadableFileIsNamed) {
    std::string error;
    EXPECT_FALSE(load_replay("/nonexistent/replay.txt", error));
    EXPECT_EQ(error, "cannot read the replay /nonexistent/replay.txt");
}

TEST(ReplayLoad, AFolderOrAPipeIsNoReplay) {
    const auto folder = testing_support::fresh_test_folder();
    const auto pipe = folder / "pipe";
    // Nobody writes to this pipe, so opening it to read would block; the file type has to be
    // checked first.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const auto& path : {folder, pipe}) {
        std::string error;
        EXPECT_FALSE(load_replay(path, error));
        EXPECT_EQ(error, "the replay " + path.string() + " is not a file");
    }
}

TEST(ReplayLoad, AParseErrorNamesTheFileAndLine) {
    const auto file = testing_support::fresh_test_folder() / "bad_replay.txt";
    std::ofstream(file) << "wait 1\nwiggle\n";
    std::string error;
    EXPECT_FALSE(load_replay(file, error));
    // load_replay puts the path in front of the message from parse_replay, which knows only the
    // line.
    EXPECT_EQ(error,
              file.string() +
                  ": line 2: unknown step \"wiggle\" (tap, drag, key, focus, wait, expect, solve)");
    std::filesystem::remove(file);
}

// The window test's title screen, played without a window.
class ReplayPlay : public ::testing::Test {
  protected:
    // The result is checked with EXPECT because the ASSERT macros cannot be used in a constructor.
    ReplayPlay() : harness_(game::game_classes(), options()) {
        EXPECT_TRUE(harness_.load(std::filesystem::path(FW_FIXTURES) / "desktop" / "title.json"));
    }
    // Static because it is called while harness_ is still being built. Each test gets a fresh
    // folder, so no save carries over to the next.
    static headless::Harness::Options options() {
        headless::Harness::Options o;
        o.data_folder = testing_support::fresh_test_folder();
        return o;
    }
    // Parse and play errors share `error`, so a replay that does not parse also gives false and
    // never reaches the harness.
    bool play(const std::string& text, std::string& error) {
        const auto steps = parse_replay(text, error);
        return steps && play_replay(harness_, *steps, error);
    }
    headless::Harness harness_;
};

TEST_F(ReplayPlay, TheWindowTestsReplayPassesHeadless) {
    std::string error;
    const auto steps =
        load_replay(std::filesystem::path(FW_FIXTURES) / "desktop" / "title_replay.txt", error);
    ASSERT_TRUE(steps) << error;
    EXPECT_TRUE(play_replay(harness_, *steps, error)) << error;
}

struct FailingStep {
    const char* replay;
    const char* error;
};

// Takes the parameter through WithParamInterface because TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class ReplayPlayFailure : public ReplayPlay, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(ReplayPlayFailure, StopsAtTheFirstStepItCannotDo) {
    std::string error;
    EXPECT_FALSE(play(GetParam().replay, error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ReplayPlayFailure,
    ::testing::Values(
        FailingStep{"wait 0.1\nexpect Title inactive\ntap Nowhere\n",
                    "line 2: expected \"Title\" inactive, it is active"},
        FailingStep{"wait 0.1\n\ntap Nowhere\n", "line 3: no node at \"Nowhere\""},
        FailingStep{"wait 0.1\ntap Menu/setting_btn/close\n",
                    "line 2: \"Menu/setting_btn/close\" is not shown"},
        FailingStep{"drag Menu/setting_btn Nowhere\n", "line 1: no node at \"Nowhere\""},
        FailingStep{"expect Nowhere active\n", "line 1: no node at \"Nowhere\""},
        FailingStep{"wait 0.1\nfocus Nowhere\n", "line 2: no node at \"Nowhere\""},
        FailingStep{"wait 0.1\nfocus Menu/setting_btn/close\n",
                    "line 2: Tab never reaches \"Menu/setting_btn/close\" "
                    "(places the ring went round: 1)"},
        FailingStep{"wait 0.1\nfocus EMP\n", "line 2: nothing a tap reaches at \"EMP\""}));

// Enter presses whatever holds the ring, so the same button opens the menu and then closes it. The
// second result shows that the ring stayed in place.
TEST_F(ReplayPlay, FocusPressesTabUntilTheNamedNodeHoldsTheRing) {
    std::string error;
    ASSERT_TRUE(play("wait 0.2\n"
                     "focus Menu/setting_btn\n"
                     "key enter\n"
                     "wait 0.5\n"
                     "expect Menu/setting_btn/close active\n"
                     "focus Menu/setting_btn\n" // already there: no Tab moves it off
                     "key enter\n"
                     "wait 0.5\n"
                     "expect Menu/setting_btn/close inactive\n",
                     error))
        << error;
}

// The marker cannot take the ring itself; the menu opening on Enter shows that the button under it
// did.
TEST_F(ReplayPlay, FocusOnAMarkerRingsWhatATapThereReaches) {
    std::string error;
    ASSERT_TRUE(play("wait 0.2\n"
                     "focus Menu/setting_btn/on\n" // a picture on the button, no collider
                     "key enter\n"
                     "wait 0.5\n"
                     "expect Menu/setting_btn/close active\n",
                     error))
        << error;
}

TEST_F(ReplayPlay, AWaitEndsAsSoonAsTheGameQuits) {
    int frames = 0;
    // Quits during the fifth frame, well inside the first wait.
    harness_.set_after_frame([&] {
        if (++frames == 5)
            harness_.app().quit();
    });
    std::string error;
    EXPECT_FALSE(play("wait 1\nwait 1\n", error));
    // The interrupted wait counts as done, so the error falls on the next step. The count of 5
    // shows that no frame ran after the quit.
    EXPECT_EQ(error, "line 2: the game has quit");
    EXPECT_EQ(frames, 5);
}

TEST_F(ReplayPlay, AStepAfterTheGameQuitFails) {
    std::string error;
    harness_.frame();
    harness_.app().quit();
    // Here the quit comes before the step begins, so even a wait fails, unlike one that the quit
    // cuts short.
    EXPECT_FALSE(play("wait 0.1\n", error));
    EXPECT_EQ(error, "line 1: the game has quit");
}

} // namespace
} // namespace app
