/*
 * Tests NrbfReader on streams assembled by hand, record by record, with StreamBuilder. The first
 * half writes one sample record in many valid layouts; each must give the same JSON and the
 * expected capacity, and the platform's deserializer, where present, must agree. The second half
 * builds streams with a fault in them and checks that the reader throws a SaveError with the
 * expected words. Small helpers write the parts of a stream, and the ids they are given must match
 * between a reference and the object it names.
 */
#include "SavePlatform.hpp"
#include "SaveStreamBuilder.hpp"
#include "SaveTestFiles.hpp"
#include "core/save/NrbfReader.hpp"
#include "core/save/NrbfWriter.hpp"
#include "core/save/SaveError.hpp"
#include "core/save/SaveJson.hpp"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace core::test {
namespace {

// The record every layout below writes.
SaveData sample() {
    // Each flag array gets a different set of indices, so a reader that swaps two arrays gives a
    // different record. seen_arr covers both ends, 0 and 104, and the list has six entries, which
    // the slot counts below build on.
    SaveData data;
    data.hit_arr[5] = true;
    data.obj_eff_arr1[3] = true;
    data.obj_arr[3] = data.obj_arr[7] = true;
    data.seen_arr[0] = data.seen_arr[104] = true;
    data.code_arr[2] = true;
    data.door_arr[1] = true;
    data.inv_arr = {0, 0, 0, 0, 3, 7};
    data.resume = true;
    return data;
}

// Picks a flag array by number, 0 to 5, through the table of member pointers, so loops can run
// over the arrays. The result refers into `data`, which must outlive it.
const SaveData::Flags& flags(const SaveData& data, std::size_t member) {
    return data.*SaveData::flag_members[member].flags;
}

// The list's _size field is a 32-bit integer in the stream, hence the cast.
std::int32_t size_of(const SaveData& data) {
    return static_cast<std::int32_t>(data.inv_arr.size());
}

// The seven member references and `resume`, arrays at `first_array` on, the list at `list`.
void member_references(StreamBuilder& out, std::int32_t first_array, std::int32_t list,
                       bool resume) {
    for (std::int32_t i = 0; i < 6; ++i) {
        out.reference(first_array + i);
    }
    // `resume` is a bare byte with no record around it, because the class declares it as a
    // primitive. With `first_array` 3 and `list` 9 the values are references 3 to 8, reference 9,
    // then the byte.
    out.reference(list).byte(resume ? 1 : 0);
}

// Writes the arrays under consecutive ids, so `first_id` must be the `first_array` given to
// member_references or the references lead elsewhere.
void flag_arrays(StreamBuilder& out, const SaveData& data, std::int32_t first_id) {
    for (std::size_t i = 0; i < 6; ++i) {
        out.flag_array(first_id + static_cast<std::int32_t>(i), flags(data, i));
    }
}

void list_with_items(StreamBuilder& out, const SaveData& data, std::int32_t list_id,
                     std::int32_t items_id, std::int32_t length, std::int32_t version) {
    // `length` is the number of slots, not of entries: the six sample entries in 8 slots leave two
    // nulls. It must not be less than the list's size.
    out.list_class(list_id).reference(items_id).int32(size_of(data)).int32(version);
    out.object_array(items_id, length).items_then_nulls(data.inv_arr, length);
}

// The platform's record order, with the ids given (its nulls as one multiple-null record).
std::vector<std::uint8_t> platform_layout(const SaveData& data, std::int32_t root = 1,
                                          std::int32_t library = 2, std::int32_t first_array = 3,
                                          std::int32_t list = 9, std::int32_t items = 10) {
    // By default the root is 1, the library 2, the arrays 3 to 8, the list 9 and its items 10. The
    // ids are parameters so that callers can renumber the objects or make two of them clash, as
    // the DuplicateId case does by giving the items id 3.
    StreamBuilder out;
    out.header(root).library(library).save_class(root, library);
    member_references(out, first_array, list, data.resume);
    flag_arrays(out, data, first_array);
    list_with_items(out, data, list, items, 8, size_of(data));
    out.end();
    return out.bytes;
}

// Ids are mere labels: here they are neither consecutive nor in stream order, and the item array's
// is negative.
std::vector<std::uint8_t> other_ids() {
    return platform_layout(sample(), 70, 5, 101, 200, -300);
}

// Everything the record refers to comes first; the root is the last object of the stream.
std::vector<std::uint8_t> root_last() {
    // The header still names object 1 as the root, so the reader must find it by id and not take
    // the first object. References here point backwards, which the platform's order does not show.
    const SaveData data = sample();
    StreamBuilder out;
    out.header(1).library(2);
    out.object_array(10, 8).items_then_nulls(data.inv_arr, 8);
    out.list_class(9).reference(10).int32(size_of(data)).int32(6);
    flag_arrays(out, data, 3);
    out.save_class(1, 2);
    member_references(out, 3, 9, data.resume);
    out.end();
    return out.bytes;
}

// The list written where the record refers to it, not as an object of its own (classes may
// be; arrays may not).
std::vector<std::uint8_t> list_in_place() {
    const SaveData data = sample();
    StreamBuilder out;
    out.header(1).library(2).save_class(1, 2);
    for (std::int32_t i = 0; i < 6; ++i) {
        out.reference(3 + i);
    }
    // Stands where `reference(9)` would. The list's own three values must be complete before the
    // record's next member, the `resume` byte, can follow; the item array it refers to comes later
    // as an object of its own.
    out.list_class(9).reference(10).int32(size_of(data)).int32(1);
    out.byte(1);
    flag_arrays(out, data, 3);
    out.object_array(10, 8).items_then_nulls(data.inv_arr, 8).end();
    return out.bytes;
}

// `items` must fill exactly `length` slots, as the reader counts slots to find where the array
// ends and the next record starts.
std::vector<std::uint8_t> with_items(const std::function<void(StreamBuilder&)>& items,
                                     std::int32_t length) {
    const SaveData data = sample();
    StreamBuilder out;
    out.header(1).library(2).save_class(1, 2);
    member_references(out, 3, 9, data.resume);
    flag_arrays(out, data, 3);
    out.list_class(9).reference(10).int32(size_of(data)).int32(6);
    out.object_array(10, length);
    items(out);
    out.end();
    return out.bytes;
}

// Writes the six entries and no nulls; callers add what fills the remaining slots.
void sample_items(StreamBuilder& out) {
    for (const int entry : sample().inv_arr) {
        out.item(entry);
    }
}

std::vector<std::uint8_t> single_nulls() {
    return with_items(
        [](StreamBuilder& out) {
            // Six entries and three separate null records make the 9 slots.
            sample_items(out);
            out.null().null().null();
        },
        9);
}

std::vector<std::uint8_t> mixed_null_records() {
    return with_items(
        [](StreamBuilder& out) {
            // Runs of different kinds and lengths follow one another, so the reader has to add up
            // slots over several records. The run of 300 needs the wider count, since 255 is the
            // most the one-byte form can hold.
            sample_items(out);
            out.nulls_256(1).null().nulls(3).nulls_256(250).nulls(300);
        },
        6 + 1 + 1 + 3 + 250 + 300);
}

// Slots past the list's size may hold anything an object array can.
std::vector<std::uint8_t> values_past_the_size() {
    return with_items(
        [](StreamBuilder& out) {
            // Six entries, an integer, a string and a null fill 9 slots. The list's size is still
            // 6, so the integer 99 must not show up as a seventh entry.
            sample_items(out);
            out.item(99).byte(binary_object_string).int32(40).string("left over").null();
        },
        9);
}

// Classes without member types: the reader knows which members are bare primitives.
std::vector<std::uint8_t> untyped_classes() {
    const SaveData data = sample();
    StreamBuilder out;
    out.header(1).library(2);
    // With no type information in this record, the library id comes straight after the member
    // names.
    out.class_info(class_with_members, 1, "Global+SaveData", StreamBuilder::save_members())
        .int32(2);
    member_references(out, 3, 9, data.resume);
    flag_arrays(out, data, 3);
    // The system form of the class record has no library id, so the member values follow at once.
    // _size and _version are bare integers although nothing in the stream says so.
    out.class_info(system_class_with_members, 9, "System.Collections.ArrayList",
                   {"_items", "_size", "_version"});
    out.reference(10).int32(size_of(data)).int32(12);
    out.object_array(10, 8).items_then_nulls(data.inv_arr, 8).end();
    return out.bytes;
}

// Writes a whole object whose single member is declared as a primitive Int32, so the value is four
// bare bytes after the type information. The object can stand in an array slot or by itself under
// its id.
void boxed_int(StreamBuilder& out, std::int32_t id, std::int32_t value) {
    out.class_info(system_class_with_members_and_types, id, "System.Int32", {"m_value"});
    out.byte(type_primitive).byte(int32_type).int32(value);
}

// Entries as boxed integers: one in place, one sharing its class by id, two referenced (one
// written before the array, one after it), one without member types.
std::vector<std::uint8_t> boxed_items() {
    // The slots in order are object 60, object 61, references to 50 and 51, object 62, a plain
    // item and two nulls, which read as 0, 0, 0, 0, 3, 7 and two empty slots.
    const SaveData data = sample();
    StreamBuilder out;
    out.header(1).library(2).save_class(1, 2);
    member_references(out, 3, 9, data.resume);
    boxed_int(out, 50, 0);
    flag_arrays(out, data, 3);
    out.list_class(9).reference(10).int32(size_of(data)).int32(6);
    out.object_array(10, 8);
    boxed_int(out, 60, 0);
    // A class record by id: object 61 takes its member names and types from object 60, so just the
    // value 0 follows. Object 60 must come earlier in the stream.
    out.byte(class_with_id).int32(61).int32(60).int32(0);
    out.reference(50).reference(51);
    out.class_info(system_class_with_members, 62, "System.Int32", {"m_value"}).int32(3);
    out.item(7).nulls_256(2);
    // Object 51 appears after the array that refers to it, so the entry cannot be resolved while
    // the array is being read.
    boxed_int(out, 51, 0);
    out.end();
    return out.bytes;
}

// Arrays in the general array record instead of the single-dimensional shorthands.
std::vector<std::uint8_t> general_arrays() {
    const SaveData data = sample();
    StreamBuilder out;
    out.header(1).library(2).save_class(1, 2);
    member_references(out, 3, 9, data.resume);
    for (std::size_t i = 0; i < 6; ++i) {
        // The general record spells out the array's shape: after the id come the kind of array,
        // the rank 1 and the one length, 105. The element type follows the shape, then the values.
        out.byte(binary_array).int32(3 + static_cast<std::int32_t>(i)).byte(0).int32(1).int32(105);
        out.byte(type_primitive).byte(boolean_type);
        for (const bool flag : flags(data, i)) {
            out.byte(flag ? 1 : 0);
        }
    }
    out.list_class(9).reference(10).int32(size_of(data)).int32(6);
    // An object array needs no further type information after `type_object`, so the items start at
    // once.
    out.byte(binary_array).int32(10).byte(0).int32(1).int32(8).byte(type_object);
    out.items_then_nulls(data.inv_arr, 8).end();
    return out.bytes;
}

// The class declares its members in reverse order; the values follow that order.
std::vector<std::uint8_t> members_reordered() {
    const SaveData data = sample();
    auto members = StreamBuilder::save_members();
    // Reversed, the order is `resume`, the list, then the six flag arrays from last to first.
    std::reverse(members.begin(), members.end());
    StreamBuilder out;
    out.header(1).library(2).class_info(class_with_members_and_types, 1, "Global+SaveData",
                                        members);
    // The record lists a type byte for each member first and then the extra details in the same
    // order, for those types that have any. Both parts must follow the reversed member order.
    out.byte(type_primitive).byte(type_system_class);
    for (int i = 0; i < 6; ++i) {
        out.byte(type_primitive_array);
    }
    out.byte(boolean_type).string("System.Collections.ArrayList");
    for (int i = 0; i < 6; ++i) {
        out.byte(boolean_type);
    }
    // The library id closes the class description and the values begin: the `resume` byte,
    // reference 9, then 8 down to 3. The arrays themselves keep their usual ids, so a reader that
    // goes by position instead of name mixes them up.
    out.int32(2).byte(data.resume ? 1 : 0).reference(9);
    for (std::int32_t i = 5; i >= 0; --i) {
        out.reference(3 + i);
    }
    flag_arrays(out, data, 3);
    list_with_items(out, data, 9, 10, 8, 6);
    out.end();
    return out.bytes;
}

// The list as a class of the core library, declared in the middle of the stream, with an
// unreferenced string and an unused library among the objects.
std::vector<std::uint8_t> list_in_core_library() {
    // The list's class names library 22, which is declared just before it, so the reader must
    // accept library records between objects and not just at the start.
    const SaveData data = sample();
    StreamBuilder out;
    out.header(1).library(2).save_class(1, 2);
    member_references(out, 3, 9, data.resume);
    flag_arrays(out, data, 3);
    out.byte(binary_object_string).int32(20).string("not part of the record");
    out.library(21, "Unused, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    out.library(22, core_library);
    out.class_info(class_with_members_and_types, 9, "System.Collections.ArrayList",
                   {"_items", "_size", "_version"});
    // The item array's type has no details of its own; the two Int32 details belong to _size and
    // _version. Library id 22 ends the description.
    out.byte(type_object_array).byte(type_primitive).byte(type_primitive);
    out.byte(int32_type).byte(int32_type).int32(22);
    out.reference(10).int32(size_of(data)).int32(6);
    out.object_array(10, 8).items_then_nulls(data.inv_arr, 8).end();
    return out.bytes;
}

// `resume` declared as an object: its value is a record, written by `resume`; `after` comes
// after the list.
std::vector<std::uint8_t> resume_as_object(const std::function<void(StreamBuilder&)>& resume,
                                           const std::function<void(StreamBuilder&)>& after) {
    // Shared by the two layouts below. `resume` must write exactly one value, since it fills the
    // record's last member; `after` adds the object that this value refers to, if there is one.
    const SaveData data = sample();
    StreamBuilder out;
    out.header(1).library(2);
    out.class_info(class_with_members_and_types, 1, "Global+SaveData",
                   StreamBuilder::save_members());
    for (int i = 0; i < 6; ++i) {
        out.byte(type_primitive_array);
    }
    // `type_object` has no extra details, so after the list's class name the library id comes
    // directly, with no Boolean type for `resume`.
    out.byte(type_system_class).byte(type_object);
    for (int i = 0; i < 6; ++i) {
        out.byte(boolean_type);
    }
    out.string("System.Collections.ArrayList").int32(2);
    // Ids 3 to 8 are the flag arrays and 9 is the list, so one loop covers seven members.
    for (std::int32_t i = 0; i < 7; ++i) {
        out.reference(3 + i);
    }
    resume(out);
    flag_arrays(out, data, 3);
    list_with_items(out, data, 9, 10, 8, 6);
    after(out);
    out.end();
    return out.bytes;
}

// The value stands in place as a record that names its own type, so nothing has to come after the
// list.
std::vector<std::uint8_t> typed_resume() {
    return resume_as_object([](StreamBuilder& out) { out.typed_boolean(sample().resume); },
                            [](StreamBuilder&) {});
}

// Boxed in a class of its own, written after everything else.
std::vector<std::uint8_t> boxed_resume() {
    return resume_as_object([](StreamBuilder& out) { out.reference(30); },
                            [](StreamBuilder& out) {
                                // Object 30 is referred to before it exists in the stream; the
                                // record's `resume` can be settled once this object has been read.
                                out.class_info(system_class_with_members_and_types, 30,
                                               "System.Boolean", {"m_value"});
                                out.byte(type_primitive).byte(boolean_type).byte(sample().resume);
                            });
}

// A valid stream to build and the item array length that the reader must report for it. `build` is
// a function, so the bytes are made when the test runs.
struct Layout {
    std::string name;
    std::function<std::vector<std::uint8_t>()> build;
    std::size_t capacity;
};

void PrintTo(const Layout& layout, std::ostream* out) {
    *out << layout.name;
}

// Names become test name suffixes, so they must be unique and made of letters, digits or
// underscores. The capacity counts all slots, entries and nulls alike: 561 for MixedNullRecords is
// 6 + 1 + 1 + 3 + 250 + 300.
std::vector<Layout> layouts() {
    return {
        {"PlatformOrder", [] { return platform_layout(sample()); }, 8},
        {"OtherIds", other_ids, 8},
        {"RootLast", root_last, 8},
        {"ListInPlace", list_in_place, 8},
        {"SingleNulls", single_nulls, 9},
        {"MixedNullRecords", mixed_null_records, 561},
        {"ValuesPastTheSize", values_past_the_size, 9},
        {"UntypedClasses", untyped_classes, 8},
        {"BoxedItems", boxed_items, 8},
        {"GeneralArrays", general_arrays, 8},
        {"MembersReordered", members_reordered, 8},
        {"ListInCoreLibrary", list_in_core_library, 8},
        {"TypedResume", typed_resume, 8},
        {"BoxedResume", boxed_resume, 8},
    };
}

class SaveReaderLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(SaveReaderLayout, ReadsTheRecord) {
    const SaveData read = NrbfReader::read(GetParam().build());
    EXPECT_EQ(save_to_json(read), save_to_json(sample()));
    // The JSON form has no capacity, so the comparison above cannot notice a wrong one.
    EXPECT_EQ(read.inv_arr_capacity, GetParam().capacity);
}

// The layouts are valid only if the platform's deserializer reads them the same way.
TEST_P(SaveReaderLayout, PlatformReadsTheSame) {
    std::string why;
    const auto* platform = PlatformSerializer::get(why);
    if (platform == nullptr) {
        GTEST_SKIP() << why;
    }
    // The dump tool reads from a path, so the stream goes into a folder of its own for the length
    // of this test.
    const TempFolder folder;
    write_bytes(folder / "layout.txt", GetParam().build());
    const auto dumped = platform->dump(folder / "layout.txt");
    ASSERT_EQ(dumped.status, 0) << dumped.output;
    EXPECT_EQ(dumped.output, save_to_json(sample()));
}

INSTANTIATE_TEST_SUITE_P(Save, SaveReaderLayout, ::testing::ValuesIn(layouts()),
                         [](const auto& info) { return info.param.name; });

// --- streams that must be refused ------------------------------------------------------

std::vector<std::uint8_t> bytes_of(std::string_view text) {
    // Copies the characters alone, with no terminating zero.
    return {text.begin(), text.end()};
}

// The platform's layout with the record class `name`, whose members refer to `first_array`
// on and to `list`, and which names the library `library`.
std::vector<std::uint8_t> with_record(std::string_view name, std::int32_t first_array = 3,
                                      std::int32_t list = 9, std::int32_t library = 2) {
    // The arguments change what the record says, while the arrays and the list are still written
    // with ids 3 to 8 and 9. So `list` 99 refers to nothing, and `library` 7 is an id the stream
    // does not declare.
    const SaveData data = sample();
    StreamBuilder out;
    out.header(1).library(2).save_class(1, library, name);
    member_references(out, first_array, list, data.resume);
    flag_arrays(out, data, 3);
    list_with_items(out, data, 9, 10, 8, 6);
    out.end();
    return out.bytes;
}

std::vector<std::uint8_t> nulls_for_members() {
    // One run of seven nulls would cover the six arrays and the list, followed by the `resume`
    // byte. A run is meant for array slots, so the reader must refuse it here.
    StreamBuilder out;
    out.header(1).library(2).save_class(1, 2).nulls_256(7).byte(1).end();
    return out.bytes;
}

// A flag array of `length` entries of `type` in place of hit_arr.
std::vector<std::uint8_t> with_hit_array(std::int32_t length, std::uint8_t type,
                                         std::uint8_t fill = 0) {
    const SaveData data = sample();
    StreamBuilder out;
    out.header(1).library(2).save_class(1, 2);
    member_references(out, 3, 9, data.resume);
    out.byte(array_single_primitive).int32(3).int32(length).byte(type);
    // The content has the size that the type and length call for, 420 bytes for 105 Int32 values,
    // so the stream stays well formed and the array's type, length or content is what gets
    // refused.
    for (std::int32_t i = 0; i < length * (type == int32_type ? 4 : 1); ++i) {
        out.byte(fill);
    }
    for (std::size_t i = 1; i < 6; ++i) {
        out.flag_array(3 + static_cast<std::int32_t>(i), flags(data, i));
    }
    list_with_items(out, data, 9, 10, 8, 6);
    out.end();
    return out.bytes;
}

// The list with `size` and an item array of `length` slots filled by `items`.
std::vector<std::uint8_t> with_list(std::int32_t size, std::int32_t length,
                                    const std::function<void(StreamBuilder&)>& items) {
    const SaveData data = sample();
    StreamBuilder out;
    out.header(1).library(2).save_class(1, 2);
    member_references(out, 3, 9, data.resume);
    flag_arrays(out, data, 3);
    // `size` is written as given, apart from both `length` and the number of items, so the three
    // can be made to disagree.
    out.list_class(9).reference(10).int32(size).int32(6);
    out.object_array(10, length);
    items(out);
    out.end();
    return out.bytes;
}

// The record class with one member renamed or added.
std::vector<std::uint8_t> with_members(std::vector<std::string> members) {
    const SaveData data = sample();
    StreamBuilder out;
    out.header(1).library(2);
    out.class_info(class_with_members, 1, "Global+SaveData", members).int32(2);
    // Values follow the member names by position: the first six refer to arrays 3 to 8 and any
    // other member to the list, 9. With "score" added at the end, index 6 gets reference 9, index
    // 7 is `resume` with its byte, and index 8 gets reference 9 again.
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i] == "resume") {
            out.byte(1);
        } else {
            out.reference(i < 6 ? 3 + static_cast<std::int32_t>(i) : 9);
        }
    }
    flag_arrays(out, data, 3);
    list_with_items(out, data, 9, 10, 8, 6);
    out.end();
    return out.bytes;
}

// A boxed Int32 whose value, declared as an object, refers back to the box itself.
std::vector<std::uint8_t> boxed_item_cycle() {
    return with_list(6, 8, [](StreamBuilder& out) {
        // The box takes the first slot; five items and two nulls fill the other seven of the 8.
        // Following the reference in its value leads back to object 40, so a reader without a
        // cycle check would not come to an end.
        out.class_info(system_class_with_members_and_types, 40, "System.Int32", {"m_value"});
        out.byte(type_object).reference(40);
        out.item(0).item(0).item(0).item(3).item(7).nulls_256(2);
    });
}

// hit_arr written in place of its reference.
std::vector<std::uint8_t> array_in_place() {
    // Objects 4 to 9 are referred to but not written, so the expected message depends on the array
    // being refused before those references are looked up.
    const SaveData data = sample();
    StreamBuilder out;
    out.header(1).library(2).save_class(1, 2);
    out.flag_array(3, data.hit_arr);
    for (std::int32_t i = 1; i < 7; ++i) {
        out.reference(3 + i);
    }
    out.byte(1).end();
    return out.bytes;
}

// The list's item array is the list itself.
std::vector<std::uint8_t> items_are_the_list() {
    StreamBuilder out;
    out.header(1).library(2).save_class(1, 2);
    member_references(out, 3, 9, true);
    flag_arrays(out, sample(), 3);
    // Reference 9 does exist, so this is a test of what kind of object _items leads to, not of a
    // missing id.
    out.list_class(9).reference(9).int32(0).int32(0).end();
    return out.bytes;
}

// Objects each written inside the one before.
std::vector<std::uint8_t> nested_objects(int depth) {
    StreamBuilder out;
    out.header(1);
    // Each object's only member holds the next object, with ids counting up from 1; the null ends
    // the innermost one. The depth must exceed the reader's limit of 32 for a refusal.
    for (int i = 0; i < depth; ++i) {
        out.class_info(system_class_with_members_and_types, 1 + i, "Node", {"next"});
        out.byte(type_object);
    }
    out.null().end();
    return out.bytes;
}

// Overwrites bytes without changing the length, so `at` plus the size of `with` must stay within
// the stream.
std::vector<std::uint8_t> patched(std::vector<std::uint8_t> bytes, std::size_t at,
                                  std::vector<std::uint8_t> with) {
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

std::vector<std::uint8_t> appended(std::vector<std::uint8_t> bytes, std::uint8_t extra) {
    bytes.push_back(extra);
    return bytes;
}

// The end mark is a single byte, so removing the last byte leaves all objects whole. The stream
// must not be empty.
std::vector<std::uint8_t> without_end(std::vector<std::uint8_t> bytes) {
    bytes.pop_back();
    return bytes;
}

// A string object with the length prefix `prefix` and no text.
std::vector<std::uint8_t> string_with_prefix(std::initializer_list<std::uint8_t> prefix) {
    // The prefix holds the length in groups of seven bits, lowest first, with the top bit set
    // while more follow. The stream stops after it, so the length alone decides which error is
    // expected.
    StreamBuilder out;
    out.header(1).byte(binary_object_string).int32(1);
    for (const std::uint8_t group : prefix) {
        out.byte(group);
    }
    return out.bytes;
}

// The message is a fragment, enough to tell that the stream was refused for the intended reason
// and not for some other fault.
struct Refusal {
    std::string name;
    std::function<std::vector<std::uint8_t>()> build;
    std::string message; // a part of the error's text
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

std::vector<Refusal> refusals() {
    // Captured by copy in the cases below, because they run after this function has returned. For
    // `patched`, the header is a record type byte followed by 32-bit fields: the root id starts at
    // offset 1 and the major version at 9. Root 50 names no object, while root 5 names one of the
    // flag arrays.
    const auto platform = [] { return platform_layout(sample()); };
    return {
        {"Empty", [] { return std::vector<std::uint8_t>{}; }, "the stream is empty"},
        {"Text", [] { return bytes_of("{\"hit_arr\":[]}"); }, "not a binary object stream"},
        {"HeaderOnly", [] { return StreamBuilder().header(1).bytes; }, "truncated"},
        {"NoMessageEnd", [=] { return without_end(platform()); }, "truncated"},
        {"BytesAfterTheEnd", [=] { return appended(platform(), 0); }, "follow the end"},
        {"OtherVersion", [=] { return patched(platform(), 9, {2}); }, "stream version 2.0"},
        {"MissingRoot", [=] { return patched(platform(), 1, {50}); },
         "root object 50 is not in the stream"},
        {"RootIsAnArray", [=] { return patched(platform(), 1, {5}); },
         "the root object is an array of Boolean"},
        {"OtherRecordClass", [] { return with_record("Global+Options"); },
         "not an object of class 'Global+SaveData'"},
        {"ShortFlagArray", [] { return with_hit_array(104, boolean_type); }, "hit_arr has 104"},
        {"LongFlagArray", [] { return with_hit_array(106, boolean_type); }, "hit_arr has 106"},
        {"IntegerFlagArray", [] { return with_hit_array(105, int32_type); },
         "hit_arr is an array of Int32"},
        {"FlagByteTwo", [] { return with_hit_array(105, boolean_type, 2); }, "hit_arr[0] holds 2"},
        {"SizeBeyondItems", [] { return with_list(9, 8, [](auto& o) { o.nulls_256(8); }); },
         "_size 9 lies outside the item array of 8"},
        {"NegativeSize", [] { return with_list(-1, 8, [](auto& o) { o.nulls_256(8); }); },
         "_size -1"},
        {"NullEntry",
         [] { return with_list(2, 4, [](auto& o) { o.item(0).null().nulls_256(2); }); },
         "inv_arr[1] is null"},
        {"TrailingNullEntry",
         [] { return with_list(3, 4, [](auto& o) { o.item(0).item(1).nulls_256(2); }); },
         "inv_arr[2] is null"},
        {"StringEntry",
         [] {
             return with_list(1, 1,
                              [](auto& o) { o.byte(binary_object_string).int32(40).string("7"); });
         },
         "inv_arr[0] is a string"},
        {"Int64Entry",
         [] {
             return with_list(1, 1, [](auto& o) {
                 // The 64-bit value 7 as two 32-bit halves, the low one first. The value would fit
                 // an int, but the type is what counts.
                 o.byte(member_primitive_typed).byte(int64_type).int32(7).int32(0);
             });
         },
         "inv_arr[0] is of type Int64"},
        {"MissingMember",
         [] {
             // `resume` is the last name, so with it gone neither the name nor its byte is
             // written.
             auto members = StreamBuilder::save_members();
             members.pop_back();
             return with_members(members);
         },
         "lacks the member 'resume'"},
        {"UnknownMember",
         [] {
             auto members = StreamBuilder::save_members();
             members.push_back("score");
             return with_members(members);
         },
         "unknown member 'score'"},
        {"HugeArray", [] { return with_list(0, 0x7FFFFFFF, [](auto& o) { o.nulls(0x7FFFFFFF); }); },
         "array length 2147483647"},
        {"NegativeArray", [] { return with_list(0, -4, [](auto&) {}); }, "array length -4"},
        {"NullsOverrun", [] { return with_list(0, 4, [](auto& o) { o.nulls_256(5); }); },
         "5 nulls overrun"},
        {"ZeroNulls", [] { return with_list(0, 1, [](auto& o) { o.nulls(0).null(); }); },
         "a run of 0 nulls"},
        {"HugeString",
         [] {
             // Four groups of seven set bits and a last group of 7 give 2147483647, the largest
             // length allowed. The reader must compare it with the bytes left before it makes room
             // for the text.
             return string_with_prefix({0xFF, 0xFF, 0xFF, 0xFF, 0x07});
         },
         "truncated: a string value needs 2147483647 bytes"},
        {"StringLengthOverflow",
         [] {
             // The fifth group has bits set beyond the 31 that a length may use, so this is an
             // error of the prefix itself, not a truncated text.
             return string_with_prefix({0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
         },
         "out of range"},
        {"HugeMemberCount",
         [] {
             // Nothing follows the count. The expected message is about the count, so it must be
             // checked before any names are read.
             return StreamBuilder()
                 .header(1)
                 .byte(system_class_with_members)
                 .int32(1)
                 .string("X")
                 .int32(0x7FFFFFFF)
                 .bytes;
         },
         "impossible member count"},
        {"BoxCycle", boxed_item_cycle, "cycle"},
        {"ItemsAreTheList", items_are_the_list, "_items is an object of class"},
        {"DanglingReference", [] { return with_record("Global+SaveData", 3, 99); },
         "reference to object 99"},
        {"DuplicateId", [] { return platform_layout(sample(), 1, 2, 3, 9, 3); },
         "object id 3 is used twice"},
        {"TooDeep", [] { return nested_objects(40); }, "nested deeper than 32"},
        {"ArrayInPlace", array_in_place, "an array stands in place of a value"},
        {"UntypedUnknownClass",
         [] {
             // Without types the reader has to know the class to tell how its value is written; it
             // knows System.Int32, as BoxedItems shows, but not this one.
             return with_list(1, 1, [](auto& o) {
                 o.class_info(system_class_with_members, 40, "System.Int64", {"m_value"}).item(7);
             });
         },
         "'System.Int64' comes without member types"},
        {"NullsInPlaceOfMember", nulls_for_members, "run of nulls stands in place of a member"},
        {"UnknownClassId",
         [] {
             // Object 40 asks for the class description of object 77, which the stream does not
             // contain.
             return with_list(1, 1,
                              [](auto& o) { o.byte(class_with_id).int32(40).int32(77).int32(0); });
         },
         "no earlier class record"},
        {"UnknownLibrary", [] { return with_record("Global+SaveData", 3, 9, 7); },
         "names library 7"},
        {"MethodCall", [] { return StreamBuilder().header(1).byte(21).bytes; }, "record type 21"},
        {"LongerInventoryThanTheGameHolds",
         [] {
             // One entry over the limit, 108 + 1 = 109. The stream itself is well formed, so the
             // refusal comes from the game's limit and not from the format.
             SaveData data;
             data.inv_arr.assign(SaveData::max_inventory + 1, 5);
             return NrbfWriter::write(data);
         },
         "inv_arr holds 109 entries, more than the game can ever hold (108)"},
        {"UnknownPrimitive",
         [] { return with_list(1, 1, [](auto& o) { o.byte(member_primitive_typed).byte(4); }); },
         "4 is not a primitive type"},
    };
}

class SaveReaderRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(SaveReaderRefusal, ThrowsSaveErrorSayingWhy) {
    // Built outside the try block, so a SaveError thrown while making the stream cannot pass for
    // the reader's refusal.
    const auto bytes = GetParam().build();
    try {
        const SaveData read = NrbfReader::read(bytes);
        // Reached when the stream was accepted; the record in the message shows what the reader
        // made of it.
        FAIL() << "read a record: " << save_to_json(read);
    } catch (const SaveError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
            << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Save, SaveReaderRefusal, ::testing::ValuesIn(refusals()),
                         [](const auto& info) { return info.param.name; });

TEST(SaveReader, ReadsTheLongestInventoryTheGameCanHold) {
    // The counterpart of the refusal at 109 entries: exactly the limit must still be read, which
    // pins the boundary from both sides.
    SaveData data;
    data.inv_arr.assign(SaveData::max_inventory, 5);
    // 128 is what an ArrayList reaches by doubling from 4 until 108 entries fit, which leaves 20
    // empty slots.
    data.inv_arr_capacity = 128;
    EXPECT_EQ(NrbfReader::read(NrbfWriter::write(data)), data);
}

} // namespace
} // namespace core::test
