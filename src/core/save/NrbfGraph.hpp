#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace core {

// Primitive type numbers of the binary object stream.
enum class NrbfPrimitive : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// One member or element value: null, a primitive held in place, or a reference by object id
// (objects written in place are referenced by their id too).
struct NrbfValue {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    NrbfPrimitive primitive = NrbfPrimitive::Boolean;
    // Integral primitives (Boolean, Char and the integer types) as their numeric value; the
    // other primitives are parsed but not kept.
    std::int64_t integer = 0;
    std::int32_t reference = 0;
};

// The shape of a class as its first record declares it; later records of the class refer to
// it by the object id of that first record.
struct NrbfClassMetadata {
    std::string name;
    std::vector<std::string> member_names;
};

struct NrbfClass {
    std::size_t metadata = 0; // index into NrbfGraph::classes
    std::vector<NrbfValue> values;
};

struct NrbfPrimitiveArray {
    NrbfPrimitive element = NrbfPrimitive::Boolean;
    std::int32_t length = 0;
    std::vector<std::uint8_t> booleans; // the raw bytes, kept for Boolean arrays only
};

// Arrays of objects or strings, kept sparse: null runs cost nothing, so memory stays in
// proportion to the stream whatever lengths it claims.
struct NrbfObjectArray {
    struct Element {
        std::int32_t index;
        NrbfValue value;
    };
    std::int32_t length = 0;
    std::vector<Element> elements; // the non-null elements, by rising index
};

struct NrbfString {
    std::string text;
};

using NrbfObject = std::variant<NrbfClass, NrbfPrimitiveArray, NrbfObjectArray, NrbfString>;

// A primitive member of a class that a stream may write without member types (class records
// 2 and 3). Such records leave the member types to the reader's own knowledge of the class, so
// the reader must be told which members are bare primitives.
struct NrbfKnownMember {
    std::string_view class_name;
    std::string_view member;
    NrbfPrimitive type;
};

// A parsed binary object stream: every object it holds by id, and the root's id. Parsing
// checks the record structure, the bounds of every length and count, the uniqueness of ids and
// that every reference names an object of the stream; it throws SaveError otherwise. What the
// objects mean is left to the caller.
class NrbfGraph {
  public:
    // No array in a save comes near this; longer ones are refused as corrupt.
    static constexpr std::int32_t max_array_length = 1 << 16;
    // Objects written inside objects deeper than this are refused (it bounds the recursion).
    static constexpr int max_nesting = 32;

    // Class records without member types are accepted only for the classes that
    // `untyped_primitives` names; their other members are read as records.
    [[nodiscard]] static NrbfGraph parse(std::span<const std::uint8_t> stream,
                                         std::span<const NrbfKnownMember> untyped_primitives);

    // The object with the id, or null when the stream holds none.
    [[nodiscard]] const NrbfObject* find(std::int32_t id) const;
    [[nodiscard]] const NrbfClassMetadata& metadata(const NrbfClass& object) const {
        return classes[object.metadata];
    }

    std::int32_t root_id = 0;
    std::unordered_map<std::int32_t, NrbfObject> objects;
    std::vector<NrbfClassMetadata> classes;
};

} // namespace core
