/*
 * Checks the size a window opens at and the file that keeps the player's choice between runs.
 * WindowSize::opening takes the stored choice or none, the game's size and the display's size.
 * read() gives nothing both for an absent file and for a bad one, but only the bad one leaves a
 * warning in the log.
 */
#ifdef FW_HAS_DESKTOP

#include "backends/desktop/WindowSize.hpp"

#include "engine/Log.hpp"
#include "support/TestFolder.hpp"

#include <fstream>

#include <gtest/gtest.h>

namespace desktop {
namespace {

constexpr PixelSize kGame{1280, 720};

// The tighter side of the display decides, and the other follows from 1280:720, rounded down. A
// height of 1040 gives 1848.9, so 1848 wide; a width of 800 gives 450 high. On the 1 x 1 display
// the height would round down to 0, but it stays at 1.
TEST(WindowSize, OpensAtTheLargestSizeOfTheGamesShapeThatFits) {
    struct Case {
        PixelSize display, expected;
    } const cases[] = {
        {{1920, 1080}, {1920, 1080}}, {{1366, 768}, {1365, 768}},   {{1024, 768}, {1024, 576}},
        {{800, 1280}, {800, 450}},    {{2560, 1040}, {1848, 1040}}, {{1, 1}, {1, 1}},
    };
    for (const Case& c : cases) {
        const PixelSize got = WindowSize::opening(std::nullopt, kGame, c.display);
        EXPECT_EQ(got, c.expected) << c.display.width << "x" << c.display.height << ": got "
                                   << got.width << "x" << got.height;
    }
}

// A choice that fits is kept even in another shape, such as 900 x 900. One that is too large gives
// the same size as no choice at all.
TEST(WindowSize, KeepsThePlayersChoiceWhileItFitsTheDisplay) {
    EXPECT_EQ(WindowSize::opening(PixelSize{640, 360}, kGame, {1920, 1080}), (PixelSize{640, 360}));
    EXPECT_EQ(WindowSize::opening(PixelSize{900, 900}, kGame, {1920, 1080}), (PixelSize{900, 900}));
    // Chosen on a larger screen than this one.
    EXPECT_EQ(WindowSize::opening(PixelSize{2560, 1440}, kGame, {1366, 768}),
              (PixelSize{1365, 768}));
}

TEST(WindowSize, TheChoiceComesBackFromItsFile) {
    const auto file = testing_support::fresh_test_folder("fw_window") / "window.json";
    engine::Log log;
    EXPECT_FALSE(WindowSize::read(file, log)) << "a first run has no choice";
    WindowSize::write(file, {960, 540}, log);
    EXPECT_EQ(WindowSize::read(file, log), (PixelSize{960, 540}));
    // Neither the absent file nor the round trip counts as a problem.
    EXPECT_TRUE(log.lines().empty());
}

TEST(WindowSize, ABadFileIsIgnoredWithAWarning) {
    const auto folder = testing_support::fresh_test_folder("fw_window");
    for (const char* text :
         {"", "not json", "[1280, 720]", R"({"width": 1280})",
          R"({"width": "1280", "height": 720})", R"({"width": 0, "height": 720})",
          R"({"width": -5, "height": 720})", R"({"width": 99999999, "height": 720})"}) {
        std::ofstream(folder / "window.json", std::ios::trunc) << text;
        // A new log for each text, so that an earlier warning cannot satisfy the check.
        engine::Log log;
        EXPECT_FALSE(WindowSize::read(folder / "window.json", log)) << text;
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "window settings")) << text;
    }
}

} // namespace
} // namespace desktop

#endif
