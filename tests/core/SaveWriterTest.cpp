// The save writers: whatever the number of records handed over, the file ends with the last
// one; a writer that is destroyed first writes what waits; failures come back as outcomes.
// This file is also built with ThreadSanitizer (test_save_writer_tsan), so the hand-over
// between the game's thread and the writer's is checked for races.

#include "SaveSamples.hpp"
#include "SaveTestFiles.hpp"
#include "core/save/BackgroundSaveWriter.hpp"
#include "core/save/ImmediateSaveWriter.hpp"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace core::test {
namespace {

// Record number k of a run: each one differs from every other.
SaveData record(int k) {
    SaveData data;
    data.resume = true;
    data.code_arr[static_cast<std::size_t>(k % 100 + 1)] = true;
    data.inv_arr = {0, 0, 0, 0, k % 104 + 1};
    data.inv_arr_capacity = 8;
    data.hit_arr[static_cast<std::size_t>(k / 100 % 100 + 1)] = true;
    return data;
}

struct WriterKind {
    const char* name;
    std::function<std::unique_ptr<SaveWriter>()> make;
};

struct Run {
    WriterKind writer;
    int records;
};

void PrintTo(const Run& run, std::ostream* out) {
    *out << run.writer.name << " x" << run.records;
}

const WriterKind kBackground{"Background", [] { return std::make_unique<BackgroundSaveWriter>(); }};
const WriterKind kImmediate{"Immediate", [] { return std::make_unique<ImmediateSaveWriter>(); }};

class SaveWriterRun : public ::testing::TestWithParam<Run> {};

TEST_P(SaveWriterRun, TheFileEndsWithTheLastRecord) {
    const TempFolder folder;
    const SaveFile file(folder / "game.txt");
    const auto writer = GetParam().writer.make();
    for (int k = 0; k < GetParam().records; ++k)
        writer->submit(file, record(k));
    writer->wait();
    EXPECT_EQ(file.read(), record(GetParam().records - 1));
    const auto outcome = writer->take_outcome();
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->saved) << outcome->message;
    EXPECT_FALSE(writer->take_outcome()) << "an outcome is told once";
}

TEST_P(SaveWriterRun, DestroyingTheWriterFinishesTheLastRecord) {
    const TempFolder folder;
    const SaveFile file(folder / "game.txt");
    {
        const auto writer = GetParam().writer.make();
        for (int k = 0; k < GetParam().records; ++k)
            writer->submit(file, record(k));
    }
    EXPECT_EQ(file.read(), record(GetParam().records - 1));
}

INSTANTIATE_TEST_SUITE_P(Counts, SaveWriterRun,
                         ::testing::Values(Run{kBackground, 1}, Run{kBackground, 2},
                                           Run{kBackground, 40}, Run{kBackground, 1000},
                                           Run{kImmediate, 1}, Run{kImmediate, 40}),
                         [](const auto& info) {
                             return std::string(info.param.writer.name) + "_" +
                                    std::to_string(info.param.records);
                         });

class SaveWriterFailure : public ::testing::TestWithParam<WriterKind> {};

TEST_P(SaveWriterFailure, IsToldWithItsReasonAndTheNextGoodWriteSucceeds) {
    const TempFolder folder;
    const auto writer = GetParam().make();
    writer->submit(SaveFile(folder / "missing" / "game.txt"), record(1));
    writer->wait();
    const auto failed = writer->take_outcome();
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->saved);
    EXPECT_EQ(failed->reason, "No such file or directory");
    EXPECT_NE(failed->message.find((folder / "missing" / "game.txt").string()), std::string::npos)
        << failed->message;

    const SaveFile good(folder / "game.txt");
    writer->submit(good, record(2));
    writer->wait();
    const auto saved = writer->take_outcome();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->saved);
    EXPECT_EQ(good.read(), record(2));
}

INSTANTIATE_TEST_SUITE_P(Writers, SaveWriterFailure, ::testing::Values(kBackground, kImmediate),
                         [](const auto& info) { return std::string(info.param.name); });

// The game's thread keeps handing over and asking, as every frame asks, while the writer
// writes.
TEST(SaveWriterThreads, HandOverAndOutcomesInterleaveWithWrites) {
    const TempFolder folder;
    const SaveFile file(folder / "game.txt");
    BackgroundSaveWriter writer;
    for (int k = 0; k < 200; ++k) {
        writer.submit(file, record(k));
        if (k % 10 != 0)
            continue;
        // Every write ends in an outcome, so this ends.
        std::optional<SaveOutcome> outcome;
        while (!(outcome = writer.take_outcome())) {
        }
        EXPECT_TRUE(outcome->saved) << outcome->message;
    }
    writer.wait();
    EXPECT_EQ(file.read(), record(199));
}

} // namespace
} // namespace core::test
