/*
 * Checks which log lines a run shows: the least level is picked from the options and from whether
 * there is a window, and a printing sink drops lines below it while the log still stores them.
 */
#include "app/GameRun.hpp"

#include <sstream>

#include <gtest/gtest.h>

namespace app {
namespace {

using engine::LogLevel;

TEST(RunLog, TheWindowIsQuietAndAHeadlessRunShowsEveryLine) {
    RunOptions options;
    EXPECT_EQ(shown_log_level(options, true), LogLevel::Warning);
    EXPECT_EQ(shown_log_level(options, false), LogLevel::Info);
    // A level set in the options wins over both defaults: Info shows more in a window, Error shows
    // less without one.
    options.log_level = LogLevel::Info;
    EXPECT_EQ(shown_log_level(options, true), LogLevel::Info);
    options.log_level = LogLevel::Error;
    EXPECT_EQ(shown_log_level(options, false), LogLevel::Error);
}

TEST(RunLog, ShowsLinesFromTheLeastLevelUpAndTheLogKeepsThemAll) {
    std::ostringstream shown;
    engine::Log log;
    log.set_sink(log_printer(shown, LogLevel::Warning));
    log.info("sucesss");
    log.warning("picture art/x.svg is missing");
    log.error("ad failed");
    EXPECT_EQ(shown.str(), "[warning] picture art/x.svg is missing\n[error] ad failed\n");
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains(LogLevel::Info, "sucesss"));
}

} // namespace
} // namespace app
