/*
 * Damages intact save streams by cutting them short, by overwriting bytes and by inserting or
 * removing one, and checks how NrbfReader answers. The truncation test calls the reader directly,
 * because there a refusal is the one right answer. The two random tests pass each damaged copy to
 * expect_error_or_record, which first compares the two readers on it and then, if a record comes
 * back, writes that record and reads it again. All three start from intact_streams, so a stream
 * added there is damaged in each way.
 */
#include "SaveSamples.hpp"
#include "SaveTestFiles.hpp"
#include "core/save/NrbfOwnLayoutReader.hpp"
#include "core/save/NrbfReader.hpp"
#include "core/save/NrbfWriter.hpp"
#include "core/save/SaveError.hpp"
#include "core/save/SaveJson.hpp"

#include <random>

#include <gtest/gtest.h>

namespace core::test {
namespace {

// Streams to damage: the reference saves and one of ours with long null runs.
std::vector<std::vector<std::uint8_t>> intact_streams() {
    std::vector<std::vector<std::uint8_t>> streams;
    for (const ReferenceSave& save : reference_saves) {
        streams.push_back(read_bytes(save_fixture(std::string(save.name) + ".txt")));
    }
    SaveData long_list;
    long_list.inv_arr.assign(9, 5);
    // Nine entries in 600 slots leave 591 empty, more than a run record with a one-byte count can
    // cover.
    long_list.inv_arr_capacity = 600;
    streams.push_back(NrbfWriter::write(long_list));
    return streams;
}

// Whatever the game's own layout reader takes, the general reader takes too, to the same record.
void expect_fast_path_agrees(const std::vector<std::uint8_t>& stream, const std::string& damage) {
    // Stands before the try, so the catch below is for refusals by the general reader alone. An
    // empty result leaves nothing to compare.
    const std::optional<SaveData> fast = NrbfOwnLayoutReader::read(stream);
    if (fast) {
        try {
            EXPECT_EQ(*fast, NrbfReader::read_any_layout(stream)) << damage;
        } catch (const SaveError& error) {
            ADD_FAILURE() << damage << ": the fast path read a stream the general reader refuses: "
                          << error.what();
        }
    }
}

// Reads a damaged stream: a SaveError, or a record that survives being written and read again.
// Anything else (another exception, a crash, a sanitizer report) is the fault looked for.
void expect_error_or_record(const std::vector<std::uint8_t>& stream, const std::string& damage) {
    expect_fast_path_agrees(stream, damage);
    SaveData data;
    try {
        data = NrbfReader::read(stream);
    } catch (const SaveError&) {
        return;
    } catch (const std::exception& error) {
        FAIL() << damage << ": " << typeid(error).name() << ": " << error.what();
    }
    EXPECT_LE(data.inv_arr.size(), data.inv_arr_capacity) << damage;
    // Outside the try: a SaveError from this second read fails the test instead of passing as a
    // refusal.
    EXPECT_EQ(NrbfReader::read(NrbfWriter::write(data)), data)
        << damage << ": " << save_to_json(data);
}

TEST(SaveRobustness, EveryTruncationIsRefused) {
    for (const auto& stream : intact_streams()) {
        // Starts at the empty prefix and stops one byte short of the whole stream, which is valid.
        for (std::size_t length = 0; length < stream.size(); ++length) {
            const std::vector<std::uint8_t> prefix(
                stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(length));
            ASSERT_THROW((void)NrbfReader::read(prefix), SaveError)
                << "first " << length << " bytes";
        }
    }
}

TEST(SaveRobustness, ChangedBytesGiveAnErrorOrARecord) {
    std::mt19937 random(105);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> count(1, 4);
    for (const auto& intact : intact_streams()) {
        std::uniform_int_distribution<std::size_t> offset(0, intact.size() - 1);
        for (int round = 0; round < 4000; ++round) {
            auto stream = intact;
            std::string damage = "bytes";
            for (int changes = count(random); changes > 0; --changes) {
                // May hit the same place twice or draw the value already there, so a round can
                // leave the stream intact; the check accepts that as well.
                const std::size_t at = offset(random);
                stream[at] = static_cast<std::uint8_t>(byte(random));
                damage += " " + std::to_string(at) + "=" + std::to_string(stream[at]);
            }
            expect_error_or_record(stream, damage);
        }
    }
}

TEST(SaveRobustness, InsertedAndRemovedBytesGiveAnErrorOrARecord) {
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const auto& intact : intact_streams()) {
        // Ends at the last byte, so erase has an element to remove; an inserted byte goes in front
        // of an existing one.
        std::uniform_int_distribution<std::size_t> offset(0, intact.size() - 1);
        for (int round = 0; round < 2000; ++round) {
            auto stream = intact;
            const auto at = stream.begin() + static_cast<std::ptrdiff_t>(offset(random));
            const bool insert = round % 2 == 0;
            if (insert) {
                stream.insert(at, static_cast<std::uint8_t>(byte(random)));
            } else {
                stream.erase(at);
            }
            expect_error_or_record(stream, (insert ? "inserted at " : "removed at ") +
                                               std::to_string(at - stream.begin()));
        }
    }
}

} // namespace
} // namespace core::test
