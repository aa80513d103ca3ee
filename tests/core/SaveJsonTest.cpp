/*
 * Tests the JSON form of a save record through save_to_json and save_from_json, with no binary
 * stream involved. Some tests fix the exact text and show that reference dumps and random records
 * survive a round trip. Others feed in partial, extreme and malformed text, and the refusals come
 * from a table that pairs each input with words expected in the SaveError.
 */
#include "core/save/SaveJson.hpp"

#include "SaveSamples.hpp"
#include "SaveTestFiles.hpp"
#include "core/save/SaveError.hpp"

#include <gtest/gtest.h>

namespace core::test {
namespace {

TEST(SaveJson, WritesTheDumpForm) {
    // Flags are written as the indices that are set, so 0 and 104 show both ends of a 105-entry
    // array; inv_arr keeps its values in order, zeros and negatives included.
    SaveData data;
    data.hit_arr[0] = true;
    data.hit_arr[104] = true;
    data.door_arr[9] = true;
    data.inv_arr = {0, 0, 0, 0, 12, -3};
    data.resume = true;
    EXPECT_EQ(save_to_json(data),
              "{\"hit_arr\":[0,104],\"obj_eff_arr1\":[],\"obj_arr\":[],\"seen_arr\":[],"
              "\"code_arr\":[],\"door_arr\":[9],\"inv_arr\":[0,0,0,0,12,-3],\"resume\":true,"
              "\"lengths\":[105,105,105,105,105,105]}\n");
}

class SaveJsonReference : public ::testing::TestWithParam<ReferenceSave> {};

TEST_P(SaveJsonReference, ReadsAndWritesTheReferenceDump) {
    const std::string text =
        read_text(save_fixture(std::string(GetParam().name) + ".expected.json"));
    // Compared as text, so key order, spacing and the final newline count too.
    EXPECT_EQ(save_to_json(save_from_json(text)), text);
}

INSTANTIATE_TEST_SUITE_P(Save, SaveJsonReference, ::testing::ValuesIn(reference_saves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveJson, ReadsBackWhatItWrites) {
    std::mt19937 random(7);
    for (int i = 0; i < 100; ++i) {
        SaveData data = random_record(random);
        data.inv_arr_capacity = SaveData{}.inv_arr_capacity; // the JSON form has no capacity
        ASSERT_EQ(save_from_json(save_to_json(data)), data) << save_to_json(data);
    }
}

TEST(SaveJson, MissingKeysKeepTheFreshValues) {
    EXPECT_EQ(save_from_json("{}"), SaveData{});
    SaveData expected;
    expected.resume = true;
    // Index 3 stands twice in the text below: a repeat sets the same flag again and is no error.
    expected.seen_arr[3] = true;
    EXPECT_EQ(save_from_json(R"({"seen_arr":[3,3],"resume":true})"), expected);
}

TEST(SaveJson, TakesTheExtremesOfEachRange) {
    const SaveData data = save_from_json(R"({"obj_arr":[104,0],"inv_arr":[-2147483648,2147483647],)"
                                         R"("lengths":[105,105,105,105,105,105]})");
    EXPECT_TRUE(data.obj_arr[0]);
    EXPECT_TRUE(data.obj_arr[104]);
    EXPECT_EQ(data.inv_arr, (std::vector<int>{-2147483648, 2147483647}));
}

struct BadJson {
    std::string name;
    std::string text;
    std::string message; // a part of the error's text
};

// GoogleTest finds this by argument type; failure messages then show the JSON text instead of the
// struct's raw bytes.
void PrintTo(const BadJson& bad, std::ostream* out) {
    *out << bad.text;
}

class SaveJsonRefusal : public ::testing::TestWithParam<BadJson> {};

TEST_P(SaveJsonRefusal, ThrowsSaveErrorSayingWhy) {
    try {
        const SaveData data = save_from_json(GetParam().text);
        // Reached when the text was accepted. An exception of another type is not caught here and
        // fails the test as well.
        FAIL() << "read " << save_to_json(data);
    } catch (const SaveError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
            << error.what();
    }
}

// Several numbers sit one step past a limit: 105 after index 104, 2147483648 after the largest
// int. 18446744073709551615 does not fit a signed 64-bit integer either; wrapped round it would
// become -1, which is a valid entry, so it has a case of its own.
INSTANTIATE_TEST_SUITE_P(
    Save, SaveJsonRefusal,
    ::testing::Values(
        BadJson{"Empty", "", "not JSON"}, BadJson{"Truncated", R"({"hit_arr":[1,)", "not JSON"},
        BadJson{"List", "[1,2]", "must be an object, not array"},
        BadJson{"UnknownKey", R"({"hit_arr":[],"score":3})", "unknown key \"score\""},
        BadJson{"IndexTooLarge", R"({"code_arr":[105]})", "code_arr[0] is 105, outside 0 to 104"},
        BadJson{"NegativeIndex", R"({"door_arr":[2,-1]})", "door_arr[1] is -1"},
        BadJson{"FractionIndex", R"({"hit_arr":[3.5]})", "hit_arr[0] must be an integer"},
        BadJson{"TextIndex", R"({"hit_arr":["3"]})", "hit_arr[0] must be an integer"},
        BadJson{"BooleanIndex", R"({"hit_arr":[true]})", "hit_arr[0] must be an integer"},
        BadJson{"FlagsNotList", R"({"seen_arr":7})", "seen_arr must be a list"},
        BadJson{"EntryTooLarge", R"({"inv_arr":[2147483648]})", "inv_arr[0] is 2147483648"},
        BadJson{"EntryTooSmall", R"({"inv_arr":[0,-2147483649]})", "inv_arr[1] is -2147483649"},
        BadJson{"HugeEntry", R"({"inv_arr":[18446744073709551615]})", "outside"},
        BadJson{"ResumeText", R"({"resume":"yes"})", "resume must be true or false"},
        BadJson{"OtherLengths", R"({"lengths":[105,105,105,105,105,104]})",
                "every flag array holds 105 entries"},
        BadJson{"FewerLengths", R"({"lengths":[105]})", "every flag array holds 105 entries"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace core::test
