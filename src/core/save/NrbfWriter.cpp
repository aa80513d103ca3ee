/*
 * Turns a save record into its binary object stream by appending to one growing byte buffer. The
 * class record comes early and holds its arrays and its list as references by id; the records
 * carrying those ids follow in write()'s order, so the id in a reference and the id in its record
 * must agree. The two class records do not depend on the save's data, so each is built once by a
 * small writer of its own and copied into each stream.
 */
#include "core/save/NrbfWriter.hpp"

#include "core/save/NrbfGraph.hpp"
#include "core/save/NrbfLayout.hpp"
#include "core/save/SaveError.hpp"

#include <algorithm>
#include <array>

namespace core {

namespace {

using namespace nrbf_layout;

constexpr std::string_view record_class = "Global+SaveData";
constexpr std::string_view list_class_name = "System.Collections.ArrayList";
// The display name of the game's module, which readers ignore.
constexpr std::string_view library_name =
    "Fernwick, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// Keeps the public module name and the head of this string in step: changing one alone stops the
// build.
static_assert(library_name.substr(0, NrbfWriter::module_name.size()) == NrbfWriter::module_name);

// A fresh record takes about 1.1 KB; each list entry adds six bytes.
constexpr std::size_t fixed_stream_size = 1152;
// A record byte, a type byte and the four bytes of the integer, as items() writes them.
constexpr std::size_t bytes_per_entry = 6;

} // namespace

std::vector<std::uint8_t> NrbfWriter::write(const SaveData& data) {
    const std::size_t capacity = data.list_capacity();
    // The limit is on the capacity, since that is the array length the stream states. Doubling can
    // carry it past the limit while the entries alone would still fit.
    if (capacity > static_cast<std::size_t>(NrbfGraph::max_array_length)) {
        throw SaveError("save record: an inventory list of " + std::to_string(data.inv_arr.size()) +
                        " entries (capacity " + std::to_string(capacity) +
                        ") is longer than a save can hold (" +
                        std::to_string(NrbfGraph::max_array_length) + ")");
    }
    NrbfWriter writer(fixed_stream_size + bytes_per_entry * data.inv_arr.size());
    writer.header();
    writer.library();
    const auto save_class = save_class_record();
    writer.out_.insert(writer.out_.end(), save_class.begin(), save_class.end());
    // Member values must follow in the order save_class() names them: the flag arrays, the list,
    // then resume, which is a bare byte because the class record has already given its type.
    for (std::size_t i = 0; i < SaveData::flag_members.size(); ++i) {
        writer.member_reference_to(first_array_id + static_cast<std::int32_t>(i));
    }
    writer.member_reference_to(list_id);
    writer.byte(data.resume ? 1 : 0);
    // The same index gives the same id as in the loop above, so each reference finds its own
    // array.
    for (std::size_t i = 0; i < SaveData::flag_members.size(); ++i) {
        writer.flag_array(first_array_id + static_cast<std::int32_t>(i),
                          data.*SaveData::flag_members[i].flags);
    }
    writer.list(data);
    writer.items(data);
    writer.message_end();
    // A member is not moved implicitly on return; without std::move the whole buffer would be
    // copied.
    return std::move(writer.out_);
}

void NrbfWriter::header() {
    byte(serialized_stream_header);
    int32(record_id); // root
    int32(-1);        // header id
    int32(1);         // major version
    int32(0);         // minor version
}

void NrbfWriter::library() {
    byte(binary_library);
    int32(library_id);
    string(library_name);
}

void NrbfWriter::save_class() {
    byte(class_with_members_and_types);
    int32(record_id);
    string(record_class);
    // The member count: the six flag arrays, inv_arr and resume. It must match the names and types
    // written below.
    int32(8);
    for (const auto& member : SaveData::flag_members) {
        string(member.name);
    }
    string("inv_arr");
    string("resume");
    // Types go out in two passes over the members, both in name order: first the kind of each,
    // then the detail that kind needs, such as an element type or a class name.
    for (std::size_t i = 0; i < SaveData::flag_members.size(); ++i) {
        byte(binary_type_primitive_array);
    }
    byte(binary_type_system_class);
    byte(binary_type_primitive);
    for (std::size_t i = 0; i < SaveData::flag_members.size(); ++i) {
        byte(primitive_boolean);
    }
    string(list_class_name);
    byte(primitive_boolean);
    int32(library_id);
}

void NrbfWriter::member_reference_to(std::int32_t id) {
    byte(member_reference);
    int32(id);
}

void NrbfWriter::flag_array(std::int32_t id, const SaveData::Flags& flags) {
    byte(array_single_primitive);
    int32(id);
    int32(static_cast<std::int32_t>(flags.size()));
    byte(primitive_boolean);
    const std::size_t start = out_.size();
    // The buffer grows before data() is taken, because growing may move it and leave an earlier
    // pointer dangling.
    out_.resize(start + flags.size());
    std::transform(flags.begin(), flags.end(), out_.data() + start,
                   [](bool flag) { return static_cast<std::uint8_t>(flag); });
}

void NrbfWriter::list_class() {
    byte(system_class_with_members_and_types);
    int32(list_id);
    string(list_class_name);
    int32(3);
    string("_items");
    string("_size");
    string("_version");
    byte(binary_type_object_array);
    byte(binary_type_primitive);
    byte(binary_type_primitive);
    byte(primitive_int32);
    byte(primitive_int32);
    // The value of _items belongs to the fixed bytes because its id is constant; list() appends
    // the values of _size and _version, which vary.
    member_reference_to(items_id);
}

void NrbfWriter::list(const SaveData& data) {
    const auto size = static_cast<std::int32_t>(data.inv_arr.size());
    const auto fixed = list_class_record();
    out_.insert(out_.end(), fixed.begin(), fixed.end());
    int32(size);
    int32(size); // a list built by appending alone has counted one change per entry
}

std::span<const std::uint8_t> NrbfWriter::save_class_record() {
    // The initializer runs once, on the first call, and the vector is not changed afterwards, so
    // spans handed out earlier stay valid.
    static const std::vector<std::uint8_t> bytes = [] {
        NrbfWriter writer(256);
        writer.save_class();
        return std::move(writer.out_);
    }();
    return bytes;
}

std::span<const std::uint8_t> NrbfWriter::list_class_record() {
    static const std::vector<std::uint8_t> bytes = [] {
        NrbfWriter writer(128);
        writer.list_class();
        return std::move(writer.out_);
    }();
    return bytes;
}

void NrbfWriter::items(const SaveData& data) {
    const std::size_t capacity = data.list_capacity();
    byte(array_single_object);
    int32(items_id);
    int32(static_cast<std::int32_t>(capacity));
    // Entries and nulls together must fill the stated length: five entries in a capacity of 8
    // leave a run of three nulls. The array holds objects, so each integer carries its own type
    // byte.
    for (const int entry : data.inv_arr) {
        byte(member_primitive_typed);
        byte(primitive_int32);
        int32(entry);
    }
    nulls(capacity - data.inv_arr.size());
}

// The platform writes a run of nulls as the smallest record that holds it.
void NrbfWriter::nulls(std::size_t count) {
    // A count of zero matches no branch and writes nothing. 255 is the longest run whose count
    // fits in one byte.
    if (count == 1) {
        byte(object_null);
    } else if (count > 1 && count < 256) {
        byte(object_null_multiple_256);
        byte(static_cast<std::uint8_t>(count));
    } else if (count >= 256) {
        byte(object_null_multiple);
        int32(static_cast<std::int32_t>(count));
    }
}

void NrbfWriter::message_end() {
    byte(message_end_record);
}

void NrbfWriter::int32(std::int32_t value) {
    // Shifting an unsigned copy gives the low byte first on any host: 105 becomes 69 00 00 00 in
    // hex, and -1 becomes four FF bytes.
    const auto bits = static_cast<std::uint32_t>(value);
    const std::array<std::uint8_t, 4> bytes = {
        static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
        static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    out_.insert(out_.end(), bytes.begin(), bytes.end());
}

// Strings carry their UTF-8 byte count in 7-bit groups, low group first.
void NrbfWriter::string(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    // The top bit of a byte says that another follows. A length of 200 is written as C8 01 in hex:
    // its low seven bits with the top bit set, then 200 >> 7 = 1.
    while (length >= 0x80) {
        byte(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    byte(static_cast<std::uint8_t>(length));
    out_.insert(out_.end(), text.begin(), text.end());
}

} // namespace core
