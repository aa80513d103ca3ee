/*
 * Appends bytes to one vector: byte, int32 and string write the raw values, and the record methods
 * are put together from them, so the order of calls is the order of the stream. Ids, lengths and
 * counts go out as given, so the caller has to keep references, announced lengths and member
 * values in step, or break them on purpose. with_module works on finished bytes instead and swaps
 * the head of the library name.
 */
#pragma once

// Builds binary object streams record by record, so that tests can lay out a save in every way
// the format allows (and in ways it does not) without going through our writer.

#include "core/save/SaveData.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace core::test {

inline constexpr std::string_view game_library =
    "Fernwick, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view core_library =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// The byte that opens each record. Unscoped and one byte wide, so a value passes to byte() without
// a cast.
enum Record : std::uint8_t {
    header_record = 0,
    class_with_id = 1,
    system_class_with_members = 2,
    class_with_members = 3,
    system_class_with_members_and_types = 4,
    class_with_members_and_types = 5,
    binary_object_string = 6,
    binary_array = 7,
    member_primitive_typed = 8,
    member_reference = 9,
    object_null = 10,
    message_end = 11,
    binary_library = 12,
    object_null_multiple_256 = 13,
    object_null_multiple = 14,
    array_single_primitive = 15,
    array_single_object = 16,
    array_single_string = 17,
};

enum Type : std::uint8_t {
    type_primitive = 0,
    type_string = 1,
    type_object = 2,
    type_system_class = 3,
    type_class = 4,
    type_object_array = 5,
    type_primitive_array = 7,
};

inline constexpr std::uint8_t boolean_type = 1;
inline constexpr std::uint8_t int32_type = 8;
inline constexpr std::uint8_t int64_type = 9;

class StreamBuilder {
  public:
    StreamBuilder& byte(std::uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    // Little-endian. The cast to unsigned comes first so that a negative value shifts as plain
    // bits: -1 gives FF FF FF FF.
    StreamBuilder& int32(std::int32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
        }
        return *this;
    }
    // The length goes first, seven bits per byte from the low end, with 0x80 set while more
    // follow. A 300-byte text starts with AC 02: 300 | 0x80 is 0x1AC, cut to AC, and 300 >> 7 is
    // 2. An empty text is a single zero byte.
    StreamBuilder& string(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        while (length >= 0x80) {
            byte(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        byte(static_cast<std::uint8_t>(length));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }

    // Takes 17 bytes, one for the type and four for each number; with_module counts on that.
    StreamBuilder& header(std::int32_t root) {
        return byte(header_record).int32(root).int32(-1).int32(1).int32(0);
    }
    StreamBuilder& library(std::int32_t id, std::string_view name = game_library) {
        return byte(binary_library).int32(id).string(name);
    }
    StreamBuilder& end() { return byte(message_end); }

    // The start of a class record: id, name and member names.
    StreamBuilder& class_info(Record record, std::int32_t id, std::string_view name,
                              const std::vector<std::string>& members) {
        // Leaves the record open: the typed kinds still need their member types, and the kinds
        // without "system" in the name a library id.
        byte(record).int32(id).string(name).int32(static_cast<std::int32_t>(members.size()));
        for (const std::string& member : members) {
            string(member);
        }
        return *this;
    }

    // The typed save class as the platform declares it, members in declaration order.
    StreamBuilder& save_class(std::int32_t id, std::int32_t library_id,
                              std::string_view name = "Global+SaveData") {
        class_info(class_with_members_and_types, id, name, save_members());
        // All eight type bytes come first, then the extra details in the same member order: six
        // Boolean codes, the list's class name, and Boolean for resume.
        for (int i = 0; i < 6; ++i) {
            byte(type_primitive_array);
        }
        byte(type_system_class).byte(type_primitive);
        for (int i = 0; i < 6; ++i) {
            byte(boolean_type);
        }
        return string("System.Collections.ArrayList").byte(boolean_type).int32(library_id);
    }

    // The typed list class header; its three values follow (reference, size, version).
    StreamBuilder& list_class(std::int32_t id) {
        class_info(system_class_with_members_and_types, id, "System.Collections.ArrayList",
                   {"_items", "_size", "_version"});
        return byte(type_object_array)
            .byte(type_primitive)
            .byte(type_primitive)
            .byte(int32_type)
            .byte(int32_type);
    }

    StreamBuilder& reference(std::int32_t id) { return byte(member_reference).int32(id); }
    StreamBuilder& null() { return byte(object_null); }
    StreamBuilder& nulls_256(std::uint8_t count) {
        return byte(object_null_multiple_256).byte(count);
    }
    StreamBuilder& nulls(std::int32_t count) { return byte(object_null_multiple).int32(count); }
    // Entries of an object array have no common type, so each carries its own: six bytes in all.
    StreamBuilder& item(std::int32_t value) {
        return byte(member_primitive_typed).byte(int32_type).int32(value);
    }
    StreamBuilder& typed_boolean(bool value) {
        return byte(member_primitive_typed).byte(boolean_type).byte(value ? 1 : 0);
    }

    StreamBuilder& flag_array(std::int32_t id, const SaveData::Flags& flags) {
        byte(array_single_primitive).int32(id).int32(static_cast<std::int32_t>(flags.size()));
        byte(boolean_type);
        for (const bool flag : flags) {
            byte(flag ? 1 : 0);
        }
        return *this;
    }
    // Writes the header alone; entries adding up to length must follow, a null run counting for as
    // many as it covers.
    StreamBuilder& object_array(std::int32_t id, std::int32_t length) {
        return byte(array_single_object).int32(id).int32(length);
    }

    // Entries as typed Int32 records, then the rest of the array as one run of nulls.
    StreamBuilder& items_then_nulls(const std::vector<int>& entries, std::int32_t length) {
        for (const int entry : entries) {
            item(entry);
        }
        // Two entries in a length of 8 leave 6, written as one run; a rest of 1 takes a single
        // null record. With zero or less left nothing is added, and no entry is dropped.
        const auto rest = length - static_cast<std::int32_t>(entries.size());
        if (rest == 1) {
            null();
        } else if (rest > 1) {
            nulls(rest);
        }
        return *this;
    }

    // save_class lists its types by position, so a change in this order has to be made there too.
    static std::vector<std::string> save_members() {
        return {"hit_arr",  "obj_eff_arr1", "obj_arr", "seen_arr",
                "code_arr", "door_arr",     "inv_arr", "resume"};
    }

    std::vector<std::uint8_t> bytes;
};

// The stream with `module` at the head of its library record's name. The library record follows
// the header directly, as every writer of the record lays it out.
inline std::vector<std::uint8_t> with_module(std::vector<std::uint8_t> stream,
                                             std::string_view module) {
    constexpr std::size_t name_at = 17 + 1 + 4; // the header, then the record type and the id
    const std::size_t old_length = stream.at(name_at);
    if (old_length >= 0x80) {
        throw std::runtime_error("library names this long are not expected here");
    }
    const std::string old_name(stream.begin() + name_at + 1,
                               stream.begin() +
                                   static_cast<std::ptrdiff_t>(name_at + 1 + old_length));
    // Keeps the old name from its first comma on; without a comma substr throws std::out_of_range.
    const std::string name = std::string(module) + old_name.substr(old_name.find(','));
    StreamBuilder prefixed;
    prefixed.string(name);
    const auto at = stream.begin() + name_at;
    // Removes the length byte with the text. Erasing invalidates at, so the insertion point is
    // taken from begin() again.
    stream.erase(at, at + 1 + static_cast<std::ptrdiff_t>(old_length));
    stream.insert(stream.begin() + name_at, prefixed.bytes.begin(), prefixed.bytes.end());
    return stream;
}

} // namespace core::test
