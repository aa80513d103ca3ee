/*
 * Walks one cursor through the stream in the order the layout fixes, from the header and library
 * through the record's members and flag arrays to the list and the end record. The helpers compare
 * constant bytes and store variable ones directly in the SaveData, each starting where the one
 * before it stopped. A mismatch sticks in the cursor, and `read` turns the final state into the
 * record or nullopt.
 */
#include "core/save/NrbfOwnLayoutReader.hpp"

#include "core/save/NrbfGraph.hpp"
#include "core/save/NrbfLayout.hpp"
#include "core/save/NrbfWriter.hpp"

#include <algorithm>
#include <cstring>

namespace core {

namespace {

using namespace nrbf_layout;

// A cursor that fails softly: every read past the end or against the layout clears `ok`, and
// the caller checks it once per record instead of after every byte.
class Cursor {
  public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] bool at_end() const { return ok_ && at_ == bytes_.size(); }

    // Gives 0 on failure, which is also a legal byte, so the result means nothing until `ok` is
    // checked.
    std::uint8_t byte() {
        if (!has(1)) {
            return 0;
        }
        return bytes_[at_++];
    }

    std::int32_t int32() {
        if (!has(4)) {
            return 0;
        }
        // Least significant byte first, whatever the host's order; the casts keep a high top byte
        // from being shifted into the sign of an int.
        const std::uint32_t bits = static_cast<std::uint32_t>(bytes_[at_]) |
                                   static_cast<std::uint32_t>(bytes_[at_ + 1]) << 8 |
                                   static_cast<std::uint32_t>(bytes_[at_ + 2]) << 16 |
                                   static_cast<std::uint32_t>(bytes_[at_ + 3]) << 24;
        at_ += 4;
        return static_cast<std::int32_t>(bits);
    }

    void fail() { ok_ = false; }
    // The read must stand left of `ok_`. At the end of the stream `byte` clears `ok_` and returns
    // 0; if 0 is expected the comparison holds, and only the later look at `ok_` keeps the
    // failure.
    void expect(std::uint8_t value) { ok_ = byte() == value && ok_; }
    void expect_int32(std::int32_t value) { ok_ = int32() == value && ok_; }

    void expect(std::span<const std::uint8_t> fixed) {
        if (has(fixed.size()) &&
            std::memcmp(bytes_.data() + at_, fixed.data(), fixed.size()) == 0) {
            at_ += fixed.size();
        } else {
            ok_ = false;
        }
    }

    // A length-prefixed string whose content does not matter (the module name).
    void skip_string() {
        // Seven bits per byte, lowest group first, the high bit announcing another: 0xAC 0x02
        // gives 44 + 256 = 300.
        std::size_t length = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const std::uint8_t group = byte();
            length |= static_cast<std::size_t>(group & 0x7f) << shift;
            if ((group & 0x80) == 0) {
                break;
            }
        }
        if (has(length)) {
            at_ += length;
        }
    }

    bool boolean() {
        const std::uint8_t raw = byte();
        ok_ = raw <= 1 && ok_;
        return raw == 1;
    }

    // Boolean bytes, each 0 or 1; anything else is left to the general reader.
    void flags(SaveData::Flags& out) {
        if (!has(out.size())) {
            return;
        }
        const std::uint8_t* raw = bytes_.data() + at_;
        // The OR exceeds 1 exactly when some byte does, so one test after the loop covers them
        // all: 0, 1 and 2 give 3.
        std::uint8_t seen = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            seen |= raw[i];
            out[i] = raw[i] != 0;
        }
        ok_ = seen <= 1 && ok_;
        at_ += out.size();
    }

  private:
    bool has(std::size_t count) {
        // `at_` moves only after this check, so the subtraction cannot wrap, whereas `at_ + count`
        // could for a huge length.
        ok_ = ok_ && bytes_.size() - at_ >= count;
        return ok_;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

void header_and_library(Cursor& in) {
    in.expect(serialized_stream_header);
    in.expect_int32(record_id);
    in.expect_int32(-1);
    in.expect_int32(1);
    in.expect_int32(0);
    in.expect(binary_library);
    in.expect_int32(library_id);
    in.skip_string();
}

void record_members(Cursor& in, SaveData& data) {
    in.expect(NrbfWriter::save_class_record());
    // Ids 3 to 8 belong to the flag arrays and 9 to the list, hence the inclusive bound.
    for (std::int32_t id = first_array_id; id <= list_id; ++id) {
        in.expect(member_reference);
        in.expect_int32(id);
    }
    data.resume = in.boolean();
}

void flag_arrays(Cursor& in, SaveData& data) {
    for (std::size_t i = 0; i < SaveData::flag_members.size(); ++i) {
        in.expect(array_single_primitive);
        in.expect_int32(first_array_id + static_cast<std::int32_t>(i));
        in.expect_int32(static_cast<std::int32_t>(SaveData::flag_count));
        in.expect(primitive_boolean);
        in.flags(data.*SaveData::flag_members[i].flags);
    }
}

// The run of nulls after the entries, in the smallest record that holds it.
void null_run(Cursor& in, std::int32_t count) {
    // A count of 0 expects no record at all; 5 expects the bytes 13 and 5; 256 no longer fits a
    // count byte and takes the four-byte form.
    if (count == 1) {
        in.expect(object_null);
    } else if (count > 1 && count < 256) {
        in.expect(object_null_multiple_256);
        in.expect(static_cast<std::uint8_t>(count));
    } else if (count >= 256) {
        in.expect(object_null_multiple);
        in.expect_int32(count);
    }
}

void list(Cursor& in, SaveData& data) {
    in.expect(NrbfWriter::list_class_record());
    const std::int32_t size = in.int32();
    const std::int32_t version = in.int32();
    in.expect(array_single_object);
    in.expect_int32(items_id);
    const std::int32_t capacity = in.int32();
    // A list longer than the game can make is left to the general reader, which says so.
    if (!in.ok() || size < 0 || version < 0 || capacity < size ||
        capacity > NrbfGraph::max_array_length ||
        static_cast<std::size_t>(size) > SaveData::max_inventory) {
        // A failed read yields 0, which could pass the range tests, so `ok` is tested with them.
        // Returning here keeps an unchecked size away from `reserve`.
        in.fail();
        return;
    }
    data.inv_arr.clear();
    data.inv_arr.reserve(static_cast<std::size_t>(size));
    for (std::int32_t i = 0; i < size && in.ok(); ++i) {
        in.expect(member_primitive_typed);
        in.expect(primitive_int32);
        data.inv_arr.push_back(in.int32());
    }
    null_run(in, capacity - size);
    data.inv_arr_capacity = static_cast<std::size_t>(capacity);
}

} // namespace

std::optional<SaveData> NrbfOwnLayoutReader::read(std::span<const std::uint8_t> stream) {
    Cursor in(stream);
    SaveData data;
    header_and_library(in);
    record_members(in, data);
    flag_arrays(in, data);
    list(in, data);
    in.expect(message_end_record);
    // Any failure above surfaces here, as do bytes left over after the end record; the partly
    // filled record is dropped.
    if (!in.at_end()) {
        return std::nullopt;
    }
    return data;
}

} // namespace core
