/*
 * Checks that saves are encoded and decoded byte for byte as the platform does it. Reference
 * files, each with a JSON twin, are run through the writer and the reader, and further tests send
 * constructed and random records through both. The general reader, the own-layout reader and
 * read_any_layout() must agree on streams the writer makes. The list's capacity matters
 * throughout, because unused slots are stored as nulls and so change the bytes.
 */
#include "SaveSamples.hpp"
#include "SaveStreamBuilder.hpp"
#include "SaveTestFiles.hpp"
#include "core/save/NrbfGraph.hpp"
#include "core/save/NrbfOwnLayoutReader.hpp"
#include "core/save/NrbfReader.hpp"
#include "core/save/NrbfWriter.hpp"
#include "core/save/SaveError.hpp"
#include "core/save/SaveJson.hpp"

#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

namespace core::test {
namespace {

// The platform's stream with our module name and the list's modification counter as our
// writer sets it (the entry count): the only two things allowed to differ.
std::vector<std::uint8_t> as_we_write(std::vector<std::uint8_t> platform) {
    // The module name is replaced first, and the search below then works on the stream as it
    // stands after that change.
    std::vector<std::uint8_t> stream = with_module(std::move(platform), NrbfWriter::module_name);
    // _version follows its name, the list's member types, the reference to the items and _size.
    const std::string marker("\x08_version\x05\x00\x00\x08\x08", 14);
    const auto found = std::search(stream.begin(), stream.end(), marker.begin(), marker.end());
    EXPECT_NE(found, stream.end());
    // Steps over the marker and the five bytes of the reference to the items, which leads to the
    // four bytes of _size.
    const auto size_at = found + static_cast<std::ptrdiff_t>(marker.size()) + 5;
    // Copies _size over the four bytes of _version that follow it. A list of five entries thus
    // ends up with 05 00 00 00 twice in a row.
    std::copy(size_at, size_at + 4, size_at + 4);
    return stream;
}

class SaveWriterReference : public ::testing::TestWithParam<ReferenceSave> {};

TEST_P(SaveWriterReference, WritesThePlatformsBytesApartFromModuleAndVersion) {
    const std::string name(GetParam().name);
    SaveData data = save_from_json(read_text(save_fixture(name + ".expected.json")));
    // The capacity comes from the sample's own field and is set apart from the JSON. With another
    // value the number of trailing nulls, and so the bytes, would differ.
    data.inv_arr_capacity = GetParam().capacity;
    EXPECT_EQ(NrbfWriter::write(data), as_we_write(read_bytes(save_fixture(name + ".txt"))));
}

class SaveReaderReference : public ::testing::TestWithParam<ReferenceSave> {};

TEST_P(SaveReaderReference, ReadsWhatThePlatformReads) {
    const std::string name(GetParam().name);
    const SaveData data = NrbfReader::read(read_bytes(save_fixture(name + ".txt")));
    EXPECT_EQ(save_to_json(data), read_text(save_fixture(name + ".expected.json")));
    // The capacity has a check of its own besides the comparison of the JSON texts.
    EXPECT_EQ(data.inv_arr_capacity, GetParam().capacity);
}

// The platform lays the record out as we do, so its files take the fast path too.
TEST_P(SaveReaderReference, OwnLayoutReaderTakesThePlatformsFiles) {
    const auto stream = read_bytes(save_fixture(std::string(GetParam().name) + ".txt"));
    // Compares the two readers with each other; the test above holds the decoded contents against
    // the expected JSON.
    EXPECT_EQ(NrbfOwnLayoutReader::read(stream), NrbfReader::read_any_layout(stream));
}

const auto reference_name = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Save, SaveWriterReference, ::testing::ValuesIn(reference_saves),
                         reference_name);
INSTANTIATE_TEST_SUITE_P(Save, SaveReaderReference, ::testing::ValuesIn(reference_saves),
                         reference_name);

TEST(SaveData, FreshRecordIsANewGame) {
    const SaveData data;
    // Goes through the flag arrays by pointer to member, so an array added to flag_members is
    // covered here without a change to the test.
    for (const auto& member : SaveData::flag_members) {
        EXPECT_EQ(std::count((data.*member.flags).begin(), (data.*member.flags).end(), true), 0)
            << member.name;
    }
    EXPECT_EQ(data.inv_arr, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FALSE(data.resume);
    EXPECT_EQ(data.list_capacity(), 4u);
}

// One growth case: the starting capacity, the number of entries to hold, and the capacity expected
// from list_capacity().
struct Growth {
    std::size_t capacity;
    std::size_t entries;
    std::size_t grown;
};

void PrintTo(const Growth& growth, std::ostream* out) {
    *out << growth.entries << " entries from capacity " << growth.capacity;
}

class SaveDataCapacity : public ::testing::TestWithParam<Growth> {};

TEST_P(SaveDataCapacity, GrowsAsThePlatformsList) {
    SaveData data;
    data.inv_arr.assign(GetParam().entries, 1);
    data.inv_arr_capacity = GetParam().capacity;
    EXPECT_EQ(data.list_capacity(), GetParam().grown);
}

// Capacity doubles until the entries fit, starting at 4 when it was 0, and it never shrinks. For
// 17 entries from 4 it goes 8, 16, 32; for 6 from 5 it goes to 10; 15 entries in 32 leave it at
// 32.
INSTANTIATE_TEST_SUITE_P(Save, SaveDataCapacity,
                         ::testing::Values(Growth{0, 0, 0}, Growth{0, 1, 4}, Growth{4, 0, 4},
                                           Growth{4, 4, 4}, Growth{4, 5, 8}, Growth{4, 17, 32},
                                           Growth{5, 6, 10}, Growth{32, 15, 32},
                                           Growth{8, 100, 128}));

// Sets entries and capacity independently, so a record may claim fewer slots than it has entries.
SaveData with_list(std::vector<int> entries, std::size_t capacity) {
    SaveData data;
    data.inv_arr = std::move(entries);
    data.inv_arr_capacity = capacity;
    return data;
}

SaveData every_flag_set() {
    SaveData data;
    for (const auto& member : SaveData::flag_members) {
        (data.*member.flags).fill(true);
    }
    data.resume = true;
    return data;
}

TEST(SaveCodec, ReadsBackWhatItWrites) {
    // Covers the edges: an empty list without slots, the extreme integers, six entries that
    // outgrow a capacity of 5, and long runs of unused slots up to the largest array allowed.
    const std::vector<SaveData> records = {
        SaveData{},
        every_flag_set(),
        with_list({}, 0),
        with_list({std::numeric_limits<int>::min(), -1, std::numeric_limits<int>::max()}, 4),
        with_list({1, 2, 3, 4, 5, 6}, 5),
        with_list({0, 0, 0, 0}, 300),
        with_list({7}, NrbfGraph::max_array_length),
    };
    for (const SaveData& data : records) {
        // The expected side passes through as_read_back(), since a record can come back with
        // another capacity than it was given: six entries at capacity 5 need 10 slots.
        EXPECT_EQ(NrbfReader::read(NrbfWriter::write(data)), as_read_back(data))
            << save_to_json(data);
        EXPECT_EQ(NrbfOwnLayoutReader::read(NrbfWriter::write(data)), as_read_back(data))
            << save_to_json(data);
        EXPECT_EQ(NrbfReader::read_any_layout(NrbfWriter::write(data)), as_read_back(data))
            << save_to_json(data);
    }
    // The fixed seed gives the same engine sequence on every run, so a failing record can be met
    // again.
    std::mt19937 random(20241222);
    for (int i = 0; i < 200; ++i) {
        const SaveData data = random_record(random);
        ASSERT_EQ(NrbfReader::read(NrbfWriter::write(data)), as_read_back(data))
            << save_to_json(data);
    }
}

struct NullRun {
    std::size_t nulls;
    std::vector<std::uint8_t> tail; // the null records, then the message end
};

void PrintTo(const NullRun& run, std::ostream* out) {
    *out << run.nulls << " nulls";
}

class SaveWriterNulls : public ::testing::TestWithParam<NullRun> {};

TEST_P(SaveWriterNulls, WritesEachRunAsTheSmallestRecord) {
    // Four entries in 4 + n slots leave exactly n nulls behind the last entry.
    const auto stream = NrbfWriter::write(with_list({0, 0, 0, 0}, 4 + GetParam().nulls));
    const auto& tail = GetParam().tail;
    // Guards the step back from the end below, which would leave the stream if it were shorter
    // than the tail.
    ASSERT_GE(stream.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(),
                           stream.end() - static_cast<std::ptrdiff_t>(tail.size())));
}

// The leading zero is the last byte of the final entry. Record 10 stands for one null, 13 carries
// a one-byte count up to 255, and 14 a four-byte count with the low byte first: 1000 is 0x3E8,
// written E8 03 00 00.
INSTANTIATE_TEST_SUITE_P(Save, SaveWriterNulls,
                         ::testing::Values(NullRun{0, {0, 0, 0, 0, 11}}, NullRun{1, {0, 10, 11}},
                                           NullRun{2, {0, 13, 2, 11}},
                                           NullRun{255, {0, 13, 255, 11}},
                                           NullRun{256, {0, 14, 0, 1, 0, 0, 11}},
                                           NullRun{1000, {0, 14, 0xE8, 3, 0, 0, 11}}));

TEST(SaveWriter, RefusesAListNoReaderWouldAccept) {
    // One entry more than the limit. The writer must throw, because a stream of this size could
    // not be read back.
    const SaveData data = with_list(std::vector<int>(NrbfGraph::max_array_length + 1, 1), 4);
    try {
        (void)NrbfWriter::write(data);
        // Reached only when write() returned normally, which fails the test.
        FAIL() << "wrote a list of " << data.inv_arr.size() << " entries";
    } catch (const SaveError& error) {
        EXPECT_NE(std::string(error.what()).find("longer than a save can hold"), std::string::npos)
            << error.what();
    }
}

} // namespace
} // namespace core::test
