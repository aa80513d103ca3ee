/*
 * Writes five numbered lines more than the log keeps, to show that the oldest are dropped by
 * default, that the sink still gets them, and that keep_every_line() lifts the limit.
 */
#include "engine/Log.hpp"

#include <string>

#include <gtest/gtest.h>

namespace {

constexpr std::size_t kOver = 5;

void write_numbered(engine::Log& log, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        log.info("line " + std::to_string(i));
}

} // namespace

TEST(EngineLog, KeepsTheMostRecentLinesAndStillPassesEveryOneToTheSink) {
    engine::Log log;
    std::size_t sunk = 0;
    log.set_sink([&](const engine::LogLine&) { ++sunk; });
    write_numbered(log, engine::Log::kKeptLines + kOver);
    EXPECT_EQ(sunk, engine::Log::kKeptLines + kOver);
    ASSERT_EQ(log.lines().size(), engine::Log::kKeptLines);
    EXPECT_EQ(log.lines().front().text, "line " + std::to_string(kOver)) << "the oldest go first";
    EXPECT_EQ(log.lines().back().text,
              "line " + std::to_string(engine::Log::kKeptLines + kOver - 1));
    // Numbers have no leading zeros, so this text occurs in the very first line alone.
    EXPECT_FALSE(log.contains("line 0"));
}

TEST(EngineLog, KeepingEveryLineDropsNone) {
    engine::Log log;
    log.keep_every_line();
    write_numbered(log, engine::Log::kKeptLines + kOver);
    EXPECT_EQ(log.lines().size(), engine::Log::kKeptLines + kOver);
    EXPECT_TRUE(log.contains("line 0"));
}
