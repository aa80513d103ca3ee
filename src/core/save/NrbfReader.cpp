/*
 * Turns a save stream into a SaveData, trying the fixed layout first and falling back to a full
 * parse into an object graph. RecordReader then walks that graph from its root, following
 * references and checking class names, member sets, primitive types and lengths before it copies
 * values out. The first thing that does not fit throws a SaveError whose message names the class,
 * member or list entry concerned.
 */
#include "core/save/NrbfReader.hpp"

#include "core/save/NrbfGraph.hpp"
#include "core/save/NrbfOwnLayoutReader.hpp"
#include "core/save/SaveError.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace core {

namespace {

// These names serve both the table handed to the parser and the checks on the parsed graph, so the
// two agree on the spelling.
constexpr std::string_view save_class = "Global+SaveData";
constexpr std::string_view list_class = "System.Collections.ArrayList";
constexpr std::string_view boxed_member = "m_value";
// The primitive members of the record's classes, for streams that write them without types.
constexpr std::array<NrbfKnownMember, 5> untyped_primitives = {{
    {save_class, "resume", NrbfPrimitive::Boolean},
    {list_class, "_size", NrbfPrimitive::Int32},
    {list_class, "_version", NrbfPrimitive::Int32},
    {"System.Int32", boxed_member, NrbfPrimitive::Int32},
    {"System.Boolean", boxed_member, NrbfPrimitive::Boolean},
}};
// A boxed primitive is one class hop away from its value; longer chains can only be cycles.
constexpr int max_box_depth = 4;

// Being noreturn, it lets the checks below go straight on to use what they have just tested, with
// no return after the call.
[[noreturn]] void fail(const std::string& message) {
    throw SaveError("save record: " + message);
}

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Indexed by the type number; 0 and 4 have no enumerator and stay empty. The names are more than
// message text: `primitive` puts "System." before them to get the class name a box must have, so a
// changed spelling changes which streams are accepted.
std::string primitive_name(NrbfPrimitive type) {
    constexpr std::array<std::string_view, 17> names = {
        "",      "Boolean", "Byte",   "Char",     "",         "Decimal", "Double", "Int16", "Int32",
        "Int64", "SByte",   "Single", "TimeSpan", "DateTime", "UInt16",  "UInt32", "UInt64"};
    return std::string(names[static_cast<std::size_t>(type)]);
}

// Names a member or a list entry in messages; built into text only when something fails.
struct Label {
    // Only a view, so the text it names must outlive the label.
    std::string_view name;
    // The default npos means no index: the text is then "inv_arr", while index 3 gives
    // "inv_arr[3]".
    std::size_t index = std::string_view::npos;

    [[nodiscard]] std::string text() const {
        const std::string base(name);
        return index == std::string_view::npos ? base : base + "[" + std::to_string(index) + "]";
    }
};

// Merges several lambdas into one visitor with an overload for each, so `std::visit` picks by the
// alternative held. An alternative of NrbfObject that no lambda takes is a compile error.
template <class... Visitors> struct Overloaded : Visitors... { using Visitors::operator()...; };
template <class... Visitors> Overloaded(Visitors...) -> Overloaded<Visitors...>;

// The reading of the graph as the save record, one member at a time.
class RecordReader {
  public:
    explicit RecordReader(const NrbfGraph& graph) : graph_(graph) {}

    SaveData read() const {
        const NrbfClass& root =
            class_object(*graph_.find(graph_.root_id), save_class, {"the root object"});
        // The six flag arrays, then the list, then `resume`.
        constexpr std::array<std::string_view, 8> names = {"hit_arr",  "obj_eff_arr1", "obj_arr",
                                                           "seen_arr", "code_arr",     "door_arr",
                                                           "inv_arr",  "resume"};
        const auto values = members(root, names);
        SaveData data;
        // Values come back in the order of `names`, so its first six entries must stand in the
        // same order as `SaveData::flag_members`; otherwise one array's flags would land in
        // another's field.
        for (std::size_t i = 0; i < SaveData::flag_members.size(); ++i) {
            const auto& member = SaveData::flag_members[i];
            data.*member.flags = flags(*values[i], member.name);
        }
        read_list(*values[names.size() - 2], data);
        const Label resume{names.back()};
        // `primitive` settles the type and unwraps a box; `boolean` then checks the value itself.
        data.resume = boolean(
            primitive(*values[names.size() - 1], NrbfPrimitive::Boolean, resume, 0), resume);
        return data;
    }

  private:
    // Follows a reference one step, refusing a null and a bare primitive with separate messages.
    const NrbfObject& object(const NrbfValue& value, const Label& what) const {
        if (value.kind == NrbfValue::Kind::Null) {
            fail(what.text() + " is null");
        }
        if (value.kind == NrbfValue::Kind::Primitive) {
            fail(what.text() + " is a bare " + primitive_name(value.primitive) + ", not an object");
        }
        // The result of `find` is not tested here: this relies on the parser refusing references
        // to ids that the stream lacks.
        return *graph_.find(value.reference);
    }

    std::string describe(const NrbfObject& object) const {
        return std::visit(
            Overloaded{[&](const NrbfClass& c) {
                           return "an object of class " + quoted(graph_.metadata(c).name);
                       },
                       [](const NrbfPrimitiveArray& a) {
                           return "an array of " + primitive_name(a.element);
                       },
                       [](const NrbfObjectArray&) { return std::string("an array of objects"); },
                       [](const NrbfString&) { return std::string("a string"); }},
            object);
    }

    const NrbfClass& class_object(const NrbfObject& object, std::string_view name,
                                  const Label& what) const {
        // `get_if` gives null for the other alternatives, and that test must come first because
        // the class name can only be looked up through a real object.
        const auto* found = std::get_if<NrbfClass>(&object);
        if (found == nullptr || graph_.metadata(*found).name != name) {
            fail(what.text() + " is " + describe(object) + ", not an object of class " +
                 quoted(name));
        }
        return *found;
    }

    // The values of the members `names`, in that order; the class must have exactly these.
    template <std::size_t N>
    std::array<const NrbfValue*, N> members(const NrbfClass& object,
                                            const std::array<std::string_view, N>& names) const {
        const NrbfClassMetadata& metadata = graph_.metadata(object);
        // Starts as all nulls, so a slot still null after the loop marks a missing member. The
        // stream may declare its members in any order: `_size`, `_items`, `_version` still come
        // out as `_items`, `_size`, `_version` when asked for that way.
        std::array<const NrbfValue*, N> values{};
        for (std::size_t m = 0; m < metadata.member_names.size(); ++m) {
            std::size_t i = 0;
            while (i < N && names[i] != metadata.member_names[m]) {
                ++i;
            }
            if (i == N) {
                fail("class " + quoted(metadata.name) + " has an unknown member " +
                     quoted(metadata.member_names[m]));
            }
            // Points into the graph rather than copying, so the result is usable only while the
            // graph lives.
            values[i] = &object.values[m];
        }
        for (std::size_t i = 0; i < N; ++i) {
            if (values[i] == nullptr) {
                fail("class " + quoted(metadata.name) + " lacks the member " + quoted(names[i]));
            }
        }
        return values;
    }

    SaveData::Flags flags(const NrbfValue& value, std::string_view name) const {
        const NrbfObject& target = object(value, {name});
        const auto* array = std::get_if<NrbfPrimitiveArray>(&target);
        // The element type has to be checked before the size, because raw bytes are kept for
        // Boolean arrays only.
        if (array == nullptr || array->element != NrbfPrimitive::Boolean) {
            fail(std::string(name) + " is " + describe(target) + ", not an array of Boolean");
        }
        // The exact length also guards the copy below, which writes to a fixed-size array without
        // checking bounds.
        if (array->booleans.size() != SaveData::flag_count) {
            fail(std::string(name) + " has " + std::to_string(array->booleans.size()) +
                 " entries, not " + std::to_string(SaveData::flag_count));
        }
        const auto& bytes = array->booleans;
        // Looks for the first bad byte and calls `boolean` just for its exception, so a label is
        // built only on failure. A 7 at position 12 of `hit_arr` reports "hit_arr[12] holds 7, not
        // a Boolean".
        const auto damaged = std::find_if(bytes.begin(), bytes.end(), [](auto b) { return b > 1; });
        if (damaged != bytes.end()) {
            boolean(*damaged, {name, static_cast<std::size_t>(damaged - bytes.begin())});
        }
        SaveData::Flags flags{};
        std::transform(bytes.begin(), bytes.end(), flags.begin(), [](auto b) { return b == 1; });
        return flags;
    }

    // The format writes true as 1 and false as 0; any other byte is damage.
    static bool boolean(std::int64_t raw, const Label& what) {
        if (raw != 0 && raw != 1) {
            fail(what.text() + " holds " + std::to_string(raw) + ", not a Boolean");
        }
        return raw == 1;
    }

    void read_list(const NrbfValue& value, SaveData& data) const {
        const Label what{"inv_arr"};
        const NrbfClass& list = class_object(object(value, what), list_class, what);
        constexpr std::array<std::string_view, 3> names = {"_items", "_size", "_version"};
        const auto values = members(list, names);
        const std::int64_t size = primitive(*values[1], NrbfPrimitive::Int32, {"_size"}, 0);
        // Called for its type check alone; the value is dropped.
        primitive(*values[2], NrbfPrimitive::Int32, {"_version"}, 0); // any count is fine
        const NrbfObject& target = object(*values[0], {"_items"});
        const auto* items = std::get_if<NrbfObjectArray>(&target);
        if (items == nullptr) {
            fail("_items is " + describe(target) + ", not an array of objects");
        }
        // A size equal to the length is a full list and passes. Negative sizes must go here,
        // before the casts to size_t below would turn them into huge numbers.
        if (size < 0 || size > items->length) {
            fail("_size " + std::to_string(size) + " lies outside the item array of " +
                 std::to_string(items->length));
        }
        if (static_cast<std::size_t>(size) > SaveData::max_inventory) {
            fail("inv_arr holds " + std::to_string(size) +
                 " entries, more than the game can ever hold (" +
                 std::to_string(SaveData::max_inventory) + ")");
        }
        // The list's size sets how many entries are read, the item array's length only the
        // capacity: size 3 in an array of 16 gives 3 entries and capacity 16.
        data.inv_arr = entries(*items, static_cast<std::size_t>(size));
        data.inv_arr_capacity = static_cast<std::size_t>(items->length);
    }

    // The elements hold no nulls but rise by index, so the number of entries read so far is also
    // the index the next one must have.
    std::vector<int> entries(const NrbfObjectArray& items, std::size_t size) const {
        std::vector<int> entries;
        entries.reserve(size);
        for (const NrbfObjectArray::Element& element : items.elements) {
            // Elements beyond the list's size are not part of the list and are left unread.
            if (entries.size() == size) {
                break;
            }
            const Label what{"inv_arr", entries.size()};
            // A jump in the index means a null was left out: with elements at 0 and 2, the second
            // meets a count of 1 and "inv_arr[1] is null" is reported.
            if (static_cast<std::size_t>(element.index) != entries.size()) {
                fail(what.text() + " is null");
            }
            // The cast loses nothing, since the value has been checked to be an Int32.
            entries.push_back(
                static_cast<int>(primitive(element.value, NrbfPrimitive::Int32, what, 0)));
        }
        // Catches nulls at the end, which no later element reveals: size 3 with elements at 0 and
        // 1 only fails on entry 2.
        if (entries.size() < size) {
            fail(Label{"inv_arr", entries.size()}.text() + " is null");
        }
        return entries;
    }

    // A primitive of `type`, held bare or boxed in an object of its system class.
    std::int64_t primitive(const NrbfValue& value, NrbfPrimitive type, const Label& what,
                           int depth) const {
        if (value.kind == NrbfValue::Kind::Primitive) {
            // The type must match exactly; an Int16 is not widened where an Int32 is wanted.
            if (value.primitive != type) {
                fail(what.text() + " is of type " + primitive_name(value.primitive) + ", not " +
                     primitive_name(type));
            }
            return value.integer;
        }
        // A bare value has already returned above, so only a further reference or a null gets
        // here. A box that refers to itself is opened at depths 0 to 3 and refused at 4; without
        // the limit the recursion would not end.
        if (depth == max_box_depth) {
            fail(what.text() + " is a cycle of references");
        }
        const std::string box_class = "System." + primitive_name(type);
        const NrbfClass& box = class_object(object(value, what), box_class, what);
        constexpr std::array<std::string_view, 1> names = {boxed_member};
        return primitive(*members(box, names)[0], type, what, depth + 1);
    }

    const NrbfGraph& graph_;
};

} // namespace

SaveData NrbfReader::read(std::span<const std::uint8_t> stream) {
    // An empty result is not yet an error: the same bytes are read again from the start by the
    // general reader, which accepts them or throws. A record found here is final and is not
    // checked a second time.
    if (auto own_layout = NrbfOwnLayoutReader::read(stream)) {
        // The move spares copying the list, as a value inside an optional is not moved out by a
        // plain return.
        return std::move(*own_layout);
    }
    return read_any_layout(stream);
}

SaveData NrbfReader::read_any_layout(std::span<const std::uint8_t> stream) {
    // RecordReader keeps a reference to the temporary graph, which lives until the end of this
    // full expression. Holding the reader in a variable of its own would leave that reference
    // dangling.
    return RecordReader(NrbfGraph::parse(stream, untyped_primitives)).read();
}

} // namespace core
