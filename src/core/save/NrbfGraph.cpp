/*
 * Parses a .NET binary object stream into a graph of classes, strings and arrays keyed by object
 * id. A bounds-checked cursor supplies the bytes, and the parser walks header, records and end
 * marker, descending into objects written inside others. Nested objects go into the same table as
 * top-level ones, and the place where they stood keeps only a reference. References may point
 * forward, so they are collected on the way and checked once the stream has ended. Every malformed
 * input ends in a SaveError that names a byte offset.
 */
#include "core/save/NrbfGraph.hpp"

#include "core/save/SaveError.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace core {

namespace {

// The values are the bytes that stand in the stream, so they must not be renumbered.
enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// Tells how a member or array element is declared. The values run from 0 without a gap and
// binary_type checks only the upper end, so PrimitiveArray has to stay the highest.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

constexpr std::uint8_t single_dimensional_array = 0;
constexpr std::int32_t stream_major_version = 1;
constexpr std::int32_t stream_minor_version = 0;

// Nothing returns from here, which lets callers go on as if the checked condition held.
[[noreturn]] void fail_at(std::size_t offset, const std::string& message) {
    throw SaveError("save stream, byte " + std::to_string(offset) + ": " + message);
}

// Little-endian reads that never pass the end of the stream.
class Cursor {
  public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    [[nodiscard]] std::size_t offset() const { return offset_; }
    // The offset moves only after need has passed, so it never exceeds the size and this
    // subtraction cannot wrap.
    [[nodiscard]] std::size_t remaining() const { return bytes_.size() - offset_; }

    std::uint8_t byte(const char* what) {
        need(1, what);
        return bytes_[offset_++];
    }

    // Goes through the unsigned 32-bit type so that the top bit becomes the sign: FF FF FF FF
    // reads as -1.
    std::int32_t int32(const char* what) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(unsigned_integer(4, what)));
    }

    // The first byte is the lowest: 10 27 gives 0x10 + 0x27 * 256 = 10000. The size must be at
    // most 8, since the result has 64 bits.
    std::uint64_t unsigned_integer(std::size_t size, const char* what) {
        need(size, what);
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            value |= std::uint64_t{bytes_[offset_ + i]} << (8 * i);
        }
        offset_ += size;
        return value;
    }

    // Returns a view into the stream, not a copy, so it is valid only as long as the caller's
    // bytes are.
    std::span<const std::uint8_t> take(std::size_t size, const char* what) {
        need(size, what);
        const auto taken = bytes_.subspan(offset_, size);
        offset_ += size;
        return taken;
    }

    // A string prefixed by its UTF-8 byte count in 7-bit groups (at most five of them).
    std::string string(const char* what) {
        const std::size_t start = offset_;
        std::uint32_t length = 0;
        // Each byte gives seven bits, lowest group first, and its top bit says that another
        // follows. The bytes 96 01 give 0x16 + (1 << 7) = 150.
        for (int shift = 0;; shift += 7) {
            const std::uint8_t group = byte(what);
            // The fifth group has room for only three more bits, which keeps the length within 31
            // bits. The test also refuses a set continuation bit, so the loop cannot reach a sixth
            // group.
            if (shift == 28 && group > 0x07) {
                fail_at(start, std::string("the length of ") + what + " is out of range");
            }
            length |= std::uint32_t{group & 0x7Fu} << shift;
            if ((group & 0x80) == 0) {
                break;
            }
        }
        // The length is checked against the bytes left before any text is copied, so a false
        // length cannot cause a huge allocation.
        const auto text = take(length, what);
        return {text.begin(), text.end()};
    }

  private:
    void need(std::size_t size, const char* what) const {
        // Compares against what is left instead of adding size to the offset, a sum that could
        // overflow.
        if (remaining() < size) {
            fail_at(offset_, std::string("truncated: ") + what + " needs " + std::to_string(size) +
                                 " bytes, " + std::to_string(remaining()) + " left");
        }
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

// How one member's value is written: in place as a bare primitive, or as a record.
struct MemberLayout {
    // False means that a record follows in the stream, and then the primitive type below is not
    // used.
    bool bare_primitive = false;
    NrbfPrimitive primitive = NrbfPrimitive::Boolean;
};

// A record in a member or element position: a value, or a run of nulls (arrays only).
struct Slot {
    NrbfValue value;
    // More than 1 only for a run of nulls, which fills that many array elements at once.
    std::int32_t count = 1;
};

bool is_array_record(std::uint8_t type) {
    switch (static_cast<RecordType>(type)) {
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString:
        return true;
    default:
        return false;
    }
}

// Arrays count as objects here, through the default branch. Code that must tell the two apart has
// to ask is_array_record first.
bool is_object_record(std::uint8_t type) {
    switch (static_cast<RecordType>(type)) {
    case RecordType::ClassWithId:
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes:
    case RecordType::BinaryObjectString:
        return true;
    default:
        return is_array_record(type);
    }
}

// Must pass before a stream byte is cast to NrbfPrimitive.
bool is_primitive(std::uint8_t type) {
    return type >= static_cast<std::uint8_t>(NrbfPrimitive::Boolean) &&
           type <= static_cast<std::uint8_t>(NrbfPrimitive::UInt64) &&
           type != 4; // 4 is unused by the format
}

// Flipping the sign bit and subtracting it again spreads it upwards. For one byte FE: FE ^ 80 =
// 7E, and 7E - 80 = -2. The size must be 1 to 8; with 0 the shift would be undefined.
std::int64_t sign_extend(std::uint64_t value, std::size_t size) {
    const unsigned bits = 8 * static_cast<unsigned>(size);
    const std::uint64_t sign = std::uint64_t{1} << (bits - 1);
    return static_cast<std::int64_t>((value ^ sign) - sign);
}

// Bytes per value, or 0 where values differ in length and have to be read one at a time.
std::size_t fixed_size(NrbfPrimitive type) {
    switch (type) {
    case NrbfPrimitive::Boolean:
    case NrbfPrimitive::Byte:
    case NrbfPrimitive::SByte:
        return 1;
    case NrbfPrimitive::Int16:
    case NrbfPrimitive::UInt16:
        return 2;
    case NrbfPrimitive::Int32:
    case NrbfPrimitive::UInt32:
    case NrbfPrimitive::Single:
        return 4;
    case NrbfPrimitive::Double:
    case NrbfPrimitive::Int64:
    case NrbfPrimitive::UInt64:
    case NrbfPrimitive::TimeSpan:
    case NrbfPrimitive::DateTime:
        return 8;
    case NrbfPrimitive::Char:
    case NrbfPrimitive::Decimal:
        return 0; // variable length
    }
    return 0;
}

bool is_signed(NrbfPrimitive type) {
    return type == NrbfPrimitive::SByte || type == NrbfPrimitive::Int16 ||
           type == NrbfPrimitive::Int32 || type == NrbfPrimitive::Int64;
}

// For the types refused here the bytes are still consumed, but the parsed value carries only its
// type, not its number.
bool keeps_value(NrbfPrimitive type) {
    return type != NrbfPrimitive::Single && type != NrbfPrimitive::Double &&
           type != NrbfPrimitive::TimeSpan && type != NrbfPrimitive::DateTime;
}

// One pass over one stream. The tables of classes and of member layouts grow together and share
// their index. A parser serves a single run, because run moves the graph out at the end.
class Parser {
  public:
    Parser(std::span<const std::uint8_t> stream, std::span<const NrbfKnownMember> untyped)
        : in_(stream), untyped_(untyped) {}

    NrbfGraph run() {
        if (in_.remaining() == 0) {
            fail_at(0, "the stream is empty");
        }
        read_header();
        read_top_level_records();
        // The end marker has been read by now, so leftover bytes mean that the data is not one
        // whole stream.
        if (in_.remaining() != 0) {
            fail_at(in_.offset(),
                    std::to_string(in_.remaining()) + " bytes follow the end of the stream");
        }
        // Done only now because an object may be referenced before its own record appears.
        check_references();
        if (graph_.find(graph_.root_id) == nullptr) {
            fail_at(root_offset_,
                    "the root object " + std::to_string(graph_.root_id) + " is not in the stream");
        }
        return std::move(graph_);
    }

  private:
    void read_header() {
        const auto type = in_.byte("the stream header");
        if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            fail_at(0, "not a binary object stream (it starts with byte " + std::to_string(type) +
                           ", not a stream header)");
        }
        // Kept so that a missing root, noticed only after the whole stream is read, can be
        // reported at the place that names it.
        root_offset_ = in_.offset();
        graph_.root_id = in_.int32("the root id");
        // Read only to move past it; the value is not used.
        in_.int32("the header id");
        const std::size_t version_offset = in_.offset();
        const std::int32_t major = in_.int32("the major version");
        const std::int32_t minor = in_.int32("the minor version");
        if (major != stream_major_version || minor != stream_minor_version) {
            fail_at(version_offset, "unsupported stream version " + std::to_string(major) + "." +
                                        std::to_string(minor));
        }
    }

    // The end marker is the one normal way out. If it is missing, the next byte read fails as
    // truncated.
    void read_top_level_records() {
        for (;;) {
            const std::size_t at = in_.offset();
            const std::uint8_t type = in_.byte("a record type");
            if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) {
                return;
            }
            if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                read_library(at);
            } else if (is_object_record(type)) {
                read_object(type, at);
            } else {
                fail_at(at, "record type " + std::to_string(type) +
                                " cannot stand between objects of the stream");
            }
        }
    }

    void read_library(std::size_t at) {
        const std::int32_t id = in_.int32("a library id");
        // The name is dropped, since later class records refer to a library by its id alone.
        in_.string("a library name");
        if (!libraries_.insert(id).second) {
            fail_at(at, "library id " + std::to_string(id) + " is declared twice");
        }
    }

    // Reads an object record whose type byte was read at `at`; returns its id.
    std::int32_t read_object(std::uint8_t type, std::size_t at) {
        switch (static_cast<RecordType>(type)) {
        case RecordType::ClassWithId:
            return read_class_with_id(at);
        case RecordType::SystemClassWithMembers:
            return read_class(at, {.member_types = false, .library = false});
        case RecordType::ClassWithMembers:
            return read_class(at, {.member_types = false, .library = true});
        case RecordType::SystemClassWithMembersAndTypes:
            return read_class(at, {.member_types = true, .library = false});
        case RecordType::ClassWithMembersAndTypes:
            return read_class(at, {.member_types = true, .library = true});
        case RecordType::BinaryObjectString:
            return read_string_object(at);
        case RecordType::BinaryArray:
            return read_binary_array(at);
        case RecordType::ArraySinglePrimitive:
            return read_single_primitive_array(at);
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return read_single_object_array(at);
        default:
            fail_at(at, "record type " + std::to_string(type) + " is not an object");
        }
    }

    // What a class record holds after the class name and the member names.
    struct ClassRecord {
        // If true, the record states its members' types; if false, they must come from the
        // caller's list of known members.
        bool member_types;
        // If true, a library id follows the member information and must already be declared.
        bool library;
    };

    // The reads follow the order of the record: id, class name, member names, optional types,
    // optional library id, then the values.
    std::int32_t read_class(std::size_t at, ClassRecord record) {
        const std::int32_t id = in_.int32("an object id");
        NrbfClassMetadata metadata;
        metadata.name = in_.string("a class name");
        metadata.member_names = read_member_names(at);
        std::vector<MemberLayout> layouts(metadata.member_names.size());
        if (record.member_types) {
            read_member_types(layouts);
        } else {
            known_layouts(metadata, layouts, at);
        }
        if (record.library) {
            check_library(in_.int32("a library id"), metadata.name);
        }
        // The class is registered before its values are read, because an object nested in those
        // values may already refer back to it by id. Both tables are extended together to keep
        // their indexes equal.
        const std::size_t index = graph_.classes.size();
        graph_.classes.push_back(std::move(metadata));
        layouts_.push_back(std::move(layouts));
        // A repeated id leaves the first entry in place here; add_object refuses the repetition
        // once the values are read.
        metadata_of_object_.emplace(id, index);
        return read_class_values(id, index, at);
    }

    // A short record for a further object of a class already described: it names an earlier object
    // and goes straight to the values. Its own id is not added to the metadata table, so only an
    // object that came with its full class description can be named.
    std::int32_t read_class_with_id(std::size_t at) {
        const std::int32_t id = in_.int32("an object id");
        const std::int32_t metadata_id = in_.int32("a metadata id");
        const auto found = metadata_of_object_.find(metadata_id);
        if (found == metadata_of_object_.end()) {
            fail_at(at, "object " + std::to_string(id) + " takes the class of object " +
                            std::to_string(metadata_id) + ", which no earlier class record has");
        }
        return read_class_values(id, found->second, at);
    }

    // Members are read in declaration order, each as its layout says. The object enters the graph
    // after its members, so nested objects are stored before the one that contains them.
    std::int32_t read_class_values(std::int32_t id, std::size_t metadata, std::size_t at) {
        NrbfClass object{metadata, {}};
        const std::size_t count = layouts_[metadata].size();
        object.values.reserve(count);
        // Members can hold objects with members of their own, so this limit is what bounds the
        // recursion.
        const NestingGuard guard(*this, at);
        for (std::size_t i = 0; i < count; ++i) {
            // Looked up afresh each time: reading a member may add classes and move the table.
            const MemberLayout layout = layouts_[metadata][i];
            object.values.push_back(layout.bare_primitive ? read_primitive(layout.primitive)
                                                          : read_slot(false).value);
        }
        add_object(id, std::move(object), at);
        return id;
    }

    std::vector<std::string> read_member_names(std::size_t at) {
        const std::int32_t count = in_.int32("a member count");
        // Each name takes at least one byte, which bounds the count by the bytes left.
        if (count < 0 || static_cast<std::size_t>(count) > in_.remaining()) {
            fail_at(at, "impossible member count " + std::to_string(count));
        }
        std::vector<std::string> names;
        names.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            names.push_back(in_.string("a member name"));
        }
        // Sorting views brings equal names side by side for the search below while the names keep
        // their stream order, which the values depend on.
        std::vector<std::string_view> sorted(names.begin(), names.end());
        std::sort(sorted.begin(), sorted.end());
        const auto twice = std::adjacent_find(sorted.begin(), sorted.end());
        if (twice != sorted.end()) {
            fail_at(at, "member '" + std::string(*twice) + "' is declared twice");
        }
        return names;
    }

    // The stream holds the type bytes of all members first and then the additional information of
    // each, hence two loops. For a primitive and a string member that is two type bytes followed
    // by one primitive type byte.
    void read_member_types(std::vector<MemberLayout>& layouts) {
        std::vector<BinaryType> types;
        types.reserve(layouts.size());
        for (std::size_t i = 0; i < layouts.size(); ++i) {
            types.push_back(binary_type());
        }
        for (std::size_t i = 0; i < layouts.size(); ++i) {
            layouts[i] = read_type_information(types[i]);
        }
    }

    // Fills in layouts for a record without member types. Members listed by the caller are read as
    // bare primitives, and unlisted ones keep the default and are read as records.
    void known_layouts(const NrbfClassMetadata& metadata, std::vector<MemberLayout>& layouts,
                       std::size_t at) const {
        bool known = false;
        for (const NrbfKnownMember& entry : untyped_) {
            if (entry.class_name != metadata.name) {
                continue;
            }
            // One entry for the class is enough to make it known, whether or not its member occurs
            // in this record.
            known = true;
            for (std::size_t i = 0; i < layouts.size(); ++i) {
                if (metadata.member_names[i] == entry.member) {
                    layouts[i] = {true, entry.type};
                }
            }
        }
        // Without types the reader cannot tell how many bytes each value takes, so it stops
        // instead of guessing.
        if (!known) {
            fail_at(at, "class '" + metadata.name +
                            "' comes without member types, and its members are unknown");
        }
    }

    BinaryType binary_type() {
        const std::size_t at = in_.offset();
        const std::uint8_t type = in_.byte("a binary type");
        if (type > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            fail_at(at, std::to_string(type) + " is not a binary type");
        }
        return static_cast<BinaryType>(type);
    }

    // The additional information that follows a binary type; tells whether values of that type
    // are bare primitives.
    MemberLayout read_type_information(BinaryType type) {
        switch (type) {
        case BinaryType::Primitive:
            return {true, primitive_type()};
        case BinaryType::PrimitiveArray:
            // Read to move past it: the array's own record states its element type again.
            primitive_type();
            break;
        case BinaryType::SystemClass:
            in_.string("a class name");
            break;
        case BinaryType::Class:
            in_.string("a class name");
            // Skipped without a check; only the library id of a class record itself is compared
            // with the declared ones.
            in_.int32("a library id");
            break;
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            break;
        }
        return {};
    }

    // Libraries have to be declared before the class that names them, so this can be decided at
    // once.
    void check_library(std::int32_t library, const std::string& class_name) {
        if (libraries_.count(library) == 0) {
            fail_at(in_.offset(), "class '" + class_name + "' names library " +
                                      std::to_string(library) +
                                      ", which no earlier record declares");
        }
    }

    std::int32_t read_string_object(std::size_t at) {
        const std::int32_t id = in_.int32("an object id");
        // A string is an object with its own id, so several members can refer to the same text.
        add_object(id, NrbfString{in_.string("a string value")}, at);
        return id;
    }

    std::int32_t read_single_primitive_array(std::size_t at) {
        const std::int32_t id = in_.int32("an object id");
        const std::int32_t length = array_length(at);
        // The element type byte is read as an argument, before the elements themselves.
        add_object(id, read_primitive_elements(primitive_type(), length), at);
        return id;
    }

    std::int32_t read_single_object_array(std::size_t at) {
        const std::int32_t id = in_.int32("an object id");
        const std::int32_t length = array_length(at);
        add_object(id, read_object_elements(length, at), at);
        return id;
    }

    std::int32_t read_binary_array(std::size_t at) {
        const std::int32_t id = in_.int32("an object id");
        const std::uint8_t shape = in_.byte("an array shape");
        const std::int32_t rank = in_.int32("an array rank");
        // Only this shape is followed by a single length and the element type, as read below.
        if (shape != single_dimensional_array || rank != 1) {
            fail_at(at, "array " + std::to_string(id) +
                            " is not single-dimensional, which no save holds");
        }
        const std::int32_t length = array_length(at);
        const MemberLayout element = read_type_information(binary_type());
        // Primitive elements are packed without record bytes, while all others are written as one
        // record each.
        if (element.bare_primitive) {
            add_object(id, read_primitive_elements(element.primitive, length), at);
        } else {
            add_object(id, read_object_elements(length, at), at);
        }
        return id;
    }

    std::int32_t array_length(std::size_t at) {
        const std::int32_t length = in_.int32("an array length");
        // The limit matters because a few bytes can stand for a long run of nulls, so the bytes
        // left do not bound the length. It also runs before the length is converted to an unsigned
        // size.
        if (length < 0 || length > NrbfGraph::max_array_length) {
            fail_at(at, "array length " + std::to_string(length) + " is outside 0 to " +
                            std::to_string(NrbfGraph::max_array_length));
        }
        return length;
    }

    // Only Boolean elements are kept. For other types the bytes are consumed and the result holds
    // just type and length.
    NrbfPrimitiveArray read_primitive_elements(NrbfPrimitive type, std::int32_t length) {
        NrbfPrimitiveArray array{type, length, {}};
        const std::size_t size = fixed_size(type);
        if (type == NrbfPrimitive::Boolean) {
            const auto bytes = in_.take(static_cast<std::size_t>(length), "Boolean elements");
            array.booleans.assign(bytes.begin(), bytes.end());
        } else if (size != 0) {
            in_.take(size * static_cast<std::size_t>(length), "primitive elements");
        } else {
            // Each value's length is known only after reading it, so these cannot be skipped in
            // one step.
            for (std::int32_t i = 0; i < length; ++i) {
                read_primitive(type);
            }
        }
        return array;
    }

    // Stores only the elements that are not null, each with its index. For length 5, a string, a
    // run of three nulls and a reference move the position 0, 1, 4, 5 and leave entries at 0 and
    // 4.
    NrbfObjectArray read_object_elements(std::int32_t length, std::size_t at) {
        NrbfObjectArray array{length, {}};
        const NestingGuard guard(*this, at);
        std::int32_t filled = 0;
        while (filled < length) {
            const std::size_t element_at = in_.offset();
            const Slot slot = read_slot(true);
            // Checked before the position moves, so it ends exactly at the length and never
            // beyond.
            if (slot.count > length - filled) {
                fail_at(element_at, std::to_string(slot.count) + " nulls overrun the array of " +
                                        std::to_string(length) + " elements");
            }
            if (slot.value.kind != NrbfValue::Kind::Null) {
                array.elements.push_back({filled, slot.value});
            }
            filled += slot.count;
        }
        return array;
    }

    // The record in a member or element position. Libraries may come before it.
    Slot read_slot(bool in_array) {
        // Loops only to pass over library declarations; everything else returns or fails.
        for (;;) {
            const std::size_t at = in_.offset();
            const std::uint8_t type = in_.byte("a value record");
            switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryLibrary:
                read_library(at);
                continue;
            case RecordType::ObjectNull:
                return {};
            case RecordType::ObjectNullMultiple256:
                return null_run(in_.byte("a null count"), in_array, at);
            case RecordType::ObjectNullMultiple:
                return null_run(in_.int32("a null count"), in_array, at);
            case RecordType::MemberPrimitiveTyped:
                return {read_primitive(primitive_type())};
            case RecordType::MemberReference:
                return {reference(in_.int32("a referenced id"), at)};
            default:
                // Has to come before the object test, which would accept arrays as well.
                if (is_array_record(type)) {
                    fail_at(at, "an array stands in place of a value (arrays are referenced)");
                }
                if (!is_object_record(type)) {
                    fail_at(at, "record type " + std::to_string(type) + " cannot hold a value");
                }
                // The nested object goes into the graph and its place gets a reference, so users
                // of the graph see nested and referenced objects alike.
                return {reference(read_object(type, at), at)};
            }
        }
    }

    static Slot null_run(std::int32_t count, bool in_array, std::size_t at) {
        if (!in_array) {
            fail_at(at, "a run of nulls stands in place of a member");
        }
        // A run of zero would not advance the array position and a negative one would move it
        // back.
        if (count < 1) {
            fail_at(at, "a run of " + std::to_string(count) + " nulls");
        }
        return {{}, count};
    }

    NrbfValue reference(std::int32_t id, std::size_t at) {
        // The offset is stored with the id so that a dangling reference can be reported where it
        // was written.
        references_.emplace_back(id, at);
        NrbfValue value;
        value.kind = NrbfValue::Kind::Reference;
        value.reference = id;
        return value;
    }

    NrbfPrimitive primitive_type() {
        const std::size_t at = in_.offset();
        const std::uint8_t type = in_.byte("a primitive type");
        if (!is_primitive(type)) {
            fail_at(at, std::to_string(type) + " is not a primitive type");
        }
        return static_cast<NrbfPrimitive>(type);
    }

    NrbfValue read_primitive(NrbfPrimitive type) {
        NrbfValue value;
        value.kind = NrbfValue::Kind::Primitive;
        value.primitive = type;
        // Char and Decimal are handled first because fixed_size gives 0 for them, which is no
        // valid size for the bit handling below.
        if (type == NrbfPrimitive::Char) {
            value.integer = read_char();
        } else if (type == NrbfPrimitive::Decimal) {
            // A decimal is written as text; it is read to move past it and its number is not kept.
            in_.string("a decimal");
        } else {
            const std::size_t size = fixed_size(type);
            const std::uint64_t bits = in_.unsigned_integer(size, "a primitive value");
            if (keeps_value(type)) {
                value.integer =
                    is_signed(type) ? sign_extend(bits, size) : static_cast<std::int64_t>(bits);
            }
        }
        return value;
    }

    // A Char is one character in UTF-8.
    std::int64_t read_char() {
        const std::size_t at = in_.offset();
        const std::uint8_t lead = in_.byte("a character");
        if (lead < 0x80) {
            return lead;
        }
        // The lead byte tells how many bytes follow. 80 to BF are continuation bytes and cannot
        // lead, and above F4 the code would pass the end of Unicode.
        const int continuation = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        if (continuation == 0 || lead > 0xF4) {
            fail_at(at, "a character is not UTF-8");
        }
        // The mask keeps the lead's payload: 1F, 0F or 07 for one, two or three following bytes.
        // C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        std::int64_t code = lead & (0x3F >> continuation);
        for (int i = 0; i < continuation; ++i) {
            const std::uint8_t next = in_.byte("a character");
            if ((next & 0xC0) != 0x80) {
                fail_at(at, "a character is not UTF-8");
            }
            code = (code << 6) | (next & 0x3F);
        }
        return code;
    }

    // Ids are unique across the whole stream, nested objects included, because all share one
    // table.
    void add_object(std::int32_t id, NrbfObject object, std::size_t at) {
        if (id == 0) {
            fail_at(at, "object id 0 is not allowed");
        }
        if (!graph_.objects.emplace(id, std::move(object)).second) {
            fail_at(at, "object id " + std::to_string(id) + " is used twice");
        }
    }

    void check_references() const {
        for (const auto& [id, at] : references_) {
            if (graph_.find(id) == nullptr) {
                fail_at(at, "reference to object " + std::to_string(id) +
                                ", which the stream does not hold");
            }
        }
    }

    // Counts objects written inside objects and refuses to go deeper than the limit.
    class NestingGuard {
      public:
        // Throws only past the limit, so exactly max_nesting levels are allowed, the outermost
        // object being the first. When it throws, the destructor does not run and the count stays
        // raised, which is harmless as the exception ends the parse.
        NestingGuard(Parser& parser, std::size_t at) : parser_(parser) {
            if (++parser_.nesting_ > NrbfGraph::max_nesting) {
                fail_at(at,
                        "objects are nested deeper than " + std::to_string(NrbfGraph::max_nesting));
            }
        }
        ~NestingGuard() { --parser_.nesting_; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;

      private:
        Parser& parser_;
    };

    Cursor in_;
    // Not owned: the caller's list has to outlive the parse.
    std::span<const NrbfKnownMember> untyped_;
    NrbfGraph graph_;
    std::size_t root_offset_ = 0;
    std::unordered_set<std::int32_t> libraries_;
    // From object id to class index, for objects whose record described the class in full.
    std::unordered_map<std::int32_t, std::size_t> metadata_of_object_;
    std::vector<std::vector<MemberLayout>> layouts_; // by metadata index
    // Each referenced id with the offset of the record that named it.
    std::vector<std::pair<std::int32_t, std::size_t>> references_;
    int nesting_ = 0;
};

} // namespace

NrbfGraph NrbfGraph::parse(std::span<const std::uint8_t> stream,
                           std::span<const NrbfKnownMember> untyped_primitives) {
    return Parser(stream, untyped_primitives).run();
}

// Returns null for an unknown id. The pointer leads into the graph's own table, so it must not be
// used after the graph or that entry is gone.
const NrbfObject* NrbfGraph::find(std::int32_t id) const {
    const auto found = objects.find(id);
    return found == objects.end() ? nullptr : &found->second;
}

} // namespace core
