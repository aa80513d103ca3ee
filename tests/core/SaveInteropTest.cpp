/*
 * Checks our save code against the platform's serializer in both directions, with JSON text and
 * raw stream bytes as the common ground. Reference saves are dumped by the platform and by us, and
 * both dumps are compared with the stored JSON. Other records are either written by us and dumped
 * by the platform, or handed to the platform as JSON so that its stream can be compared with ours
 * byte by byte. The fixture gets the serializer before a test body runs.
 */
#include "SavePlatform.hpp"
#include "SaveSamples.hpp"
#include "SaveStreamBuilder.hpp"
#include "SaveTestFiles.hpp"
#include "core/save/NrbfWriter.hpp"
#include "core/save/SaveFile.hpp"
#include "core/save/SaveJson.hpp"

#include <gtest/gtest.h>

namespace core::test {
namespace {

// Against the platform's own serializer, run with mono; skipped where mono is missing.
class SaveInterop : public ::testing::Test {
  protected:
    // A skip here keeps the test body from running, so the tests use `platform_` without a null
    // check.
    void SetUp() override {
        std::string why;
        platform_ = PlatformSerializer::get(why);
        if (platform_ == nullptr) {
            GTEST_SKIP() << why;
        }
    }

    // Records of every kind: the reference ones, edge cases and random ones.
    static std::vector<SaveData> records() {
        std::vector<SaveData> records;
        for (const ReferenceSave& save : reference_saves) {
            records.push_back(
                save_from_json(read_text(save_fixture(std::string(save.name) + ".expected.json"))));
            // The JSON form has no capacity, so it comes from the table; the byte comparison
            // depends on it.
            records.back().inv_arr_capacity = save.capacity;
        }
        SaveData empty;
        empty.inv_arr.clear();
        empty.inv_arr_capacity = 0;
        records.push_back(empty);
        // With four entries in the list, the capacities 5, 259 and 260 leave 1, 255 and 256 empty
        // slots; 255 is the most that a one-byte null count can express.
        for (const std::size_t nulls : {1, 255, 256}) {
            SaveData data;
            data.inv_arr_capacity = 4 + nulls;
            records.push_back(data);
        }
        std::mt19937 random(99);
        for (int i = 0; i < 8; ++i) {
            records.push_back(random_record(random));
        }
        return records;
    }

    // Not owned: it points at the static object inside PlatformSerializer::get.
    const PlatformSerializer* platform_ = nullptr;
    TempFolder folder_;
};

TEST_F(SaveInterop, PlatformReadsTheReferenceSavesAsWeDo) {
    for (const ReferenceSave& save : reference_saves) {
        const std::string name(save.name);
        const auto dumped = platform_->dump(save_fixture(name + ".txt"));
        ASSERT_EQ(dumped.status, 0) << dumped.output;
        EXPECT_EQ(dumped.output, read_text(save_fixture(name + ".expected.json")));
        EXPECT_EQ(dumped.output, save_to_json(SaveFile(save_fixture(name + ".txt")).read()));
    }
}

TEST_F(SaveInterop, PlatformReadsWhatWeWrite) {
    for (const SaveData& data : records()) {
        const SaveFile file(folder_ / "ours.txt");
        file.write(data);
        const auto dumped = platform_->dump(file.path());
        ASSERT_EQ(dumped.status, 0) << dumped.output;
        EXPECT_EQ(dumped.output, save_to_json(data));
    }
}

// The platform builds its list by appending alone, so its modification counter is the entry
// count, as ours: only the module name differs.
TEST_F(SaveInterop, WeWriteWhatThePlatformWrites) {
    for (const SaveData& data : records()) {
        write_text(folder_ / "record.json", save_to_json(data));
        const auto written =
            platform_->write(folder_ / "record.json", folder_ / "theirs.txt", data.list_capacity());
        ASSERT_EQ(written.status, 0) << written.output;
        EXPECT_EQ(NrbfWriter::write(data),
                  with_module(read_bytes(folder_ / "theirs.txt"), NrbfWriter::module_name))
            << save_to_json(data);
    }
}

} // namespace
} // namespace core::test
