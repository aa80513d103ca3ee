/*
 * Parses JSON text into a tree of SceneValues whose text, arrays and objects lie in memory blocks
 * owned by the document. The parser sends events to SceneDocumentHandler, which collects the items
 * of each open container in a frame and copies them into the blocks when the container closes. A
 * finished value goes into the enclosing frame, or becomes root_ when none is open. Values point
 * into the blocks without owning them, so the document must outlive them.
 */
#include "engine/scene/SceneDocument.hpp"

#include "engine/scene/SceneReport.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

// The library's message reads "[json.exception.parse_error.101] parse error at line 3,
// column 7: syntax error ..."; designers need only the part from the line on.
std::string syntax_message(const std::string& what) {
    constexpr std::string_view marker = "parse error at ";
    // A message without the marker is passed on whole.
    const auto at = what.find(marker);
    return at == std::string::npos ? what : what.substr(at + marker.size());
}

// Marks the later uses of a key and leaves the first unmarked: for a, b, a the flags are false,
// false, true.
void mark_repeated_keys(std::vector<SceneMember>& members) {
    // Objects of a scene are small; a huge one is checked through a set rather than pairwise.
    if (members.size() <= 32) {
        // With 32 members this makes at most 496 comparisons and needs no extra memory.
        for (std::size_t i = 1; i < members.size(); ++i)
            for (std::size_t j = 0; j < i && !members[i].repeats_key; ++j)
                members[i].repeats_key = members[j].key == members[i].key;
        return;
    }
    std::unordered_set<std::string_view> seen;
    for (SceneMember& m : members)
        m.repeats_key = !seen.insert(m.key).second;
}

} // namespace

// Returns raw storage for `count` items, which the caller must fill. Destructors are not run when
// the blocks are freed, so T must not need one.
template <class T> T* SceneDocument::allocate(std::size_t count) {
    const std::size_t bytes = count * sizeof(T);
    void* at = next_;
    std::size_t space = left_;
    // std::align moves `at` forward to the alignment and takes the padding off `space`, but not
    // the bytes themselves. With 100 left, 5 of padding and 24 bytes wanted, space becomes 95 and
    // left_ 71. When the request does not fit, both stay unchanged and a new block is started; the
    // rest of the old one is left unused.
    if (!std::align(alignof(T), bytes, at, space)) {
        // The extra alignof(T) leaves room for padding, so the second std::align cannot fail. A
        // request larger than kBlockSize gets a block of its own size. Earlier blocks do not move
        // when blocks_ grows, so pointers into them stay valid.
        const std::size_t size = std::max(bytes + alignof(T), kBlockSize);
        blocks_.push_back(std::unique_ptr<std::byte[]>(new std::byte[size]));
        at = blocks_.back().get();
        space = size;
        std::align(alignof(T), bytes, at, space);
    }
    next_ = static_cast<std::byte*>(at) + bytes;
    left_ = space - bytes;
    return static_cast<T*>(at);
}

// Copies the text because the parser's strings do not outlive the parse. The copy has no
// terminating zero, so it must be used with its length.
std::string_view SceneDocument::keep(std::string_view text) {
    if (text.empty())
        return {};
    char* out = allocate<char>(text.size());
    std::memcpy(out, text.data(), text.size());
    return {out, text.size()};
}

// Builds the document's values from the parser's events, one list per open array or object.
class SceneDocumentHandler : public nlohmann::json_sax<nlohmann::json> {
  public:
    explicit SceneDocumentHandler(SceneDocument& document) : document_(document) {}

    [[nodiscard]] const std::string& problem() const { return problem_; }

    bool null() override { return add(SceneValue{}); }
    bool boolean(bool value) override { return add(SceneDocument::bool_of(value)); }
    bool number_integer(number_integer_t value) override {
        return add(SceneDocument::whole_of(value, {}));
    }
    bool number_unsigned(number_unsigned_t value) override {
        // The parser sends non-negative integers here. Those that fit std::int64_t join
        // number_integer; a larger one is clamped but keeps its digits, so 9223372036854775808 is
        // stored as 9223372036854775807 with the original text beside it.
        constexpr auto largest = std::numeric_limits<std::int64_t>::max();
        if (value <= static_cast<number_unsigned_t>(largest))
            return number_integer(static_cast<std::int64_t>(value));
        return add(SceneDocument::whole_of(largest, document_.keep(std::to_string(value))));
    }
    bool number_float(number_float_t value, const string_t& written) override {
        return add(SceneDocument::fraction_of(value, document_.keep(written)));
    }
    bool string(string_t& value) override {
        return add(SceneDocument::string_of(document_.keep(value)));
    }
    bool binary(binary_t&) override { return false; } // JSON text has none
    bool start_object(std::size_t) override { return open(true); }
    bool key(string_t& key) override {
        // A key event comes only inside an open object, so depth_ is at least 1 here.
        frames_[depth_ - 1].key = document_.keep(key);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override {
        problem_ = syntax_message(error.what());
        return false;
    }

  private:
    struct Frame {
        bool object = false;
        std::string_view key; // of the member whose value comes next
        std::vector<SceneValue> elements;
        std::vector<SceneMember> members;
    };

    bool open(bool object) {
        // Returning false stops the parser without a parse_error event, so the message has to be
        // set here for parse to report.
        if (depth_ == SceneDocument::kMaxNesting) {
            problem_ = "arrays and objects nest more than " +
                       std::to_string(SceneDocument::kMaxNesting) + " deep";
            return false;
        }
        // Frames are kept for the next container at the same depth, with their capacity.
        if (depth_ == frames_.size())
            frames_.emplace_back();
        // The reference is taken after emplace_back, which may move the frames.
        Frame& frame = frames_[depth_++];
        frame.object = object;
        frame.elements.clear();
        frame.members.clear();
        return true;
    }

    bool close() {
        // Lowering depth_ first makes add put the finished container into its parent, not into
        // itself. The frame stays in frames_, so the reference remains valid.
        Frame& frame = frames_[--depth_];
        if (!frame.object)
            return add(SceneDocument::array_of(copy(frame.elements), frame.elements.size()));
        mark_repeated_keys(frame.members);
        return add(SceneDocument::object_of(copy(frame.members), frame.members.size()));
    }

    template <class T> const T* copy(const std::vector<T>& items) {
        if (items.empty())
            return nullptr;
        T* out = document_.allocate<T>(items.size());
        // The storage is raw, so the items are constructed in place, not assigned.
        std::uninitialized_copy(items.begin(), items.end(), out);
        return out;
    }

    bool add(const SceneValue& value) {
        if (depth_ == 0) {
            document_.root_ = value;
            return true;
        }
        Frame& parent = frames_[depth_ - 1];
        // An object pairs the value with the key stored by the preceding key event; an array has
        // no keys and just appends.
        if (parent.object)
            parent.members.push_back({parent.key, value});
        else
            parent.elements.push_back(value);
        return true;
    }

    SceneDocument& document_;
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;
    std::string problem_;
};

bool SceneDocument::parse(std::string_view text, SceneReport& report) {
    if (text.size() > kMaxBytes) {
        report.file_error(std::string(kTooLarge));
        return false;
    }
    SceneDocumentHandler handler(*this);
    const bool parsed = nlohmann::json::sax_parse(
        text.begin(), text.end(), &handler, nlohmann::json::input_format_t::json, /*strict=*/true,
        /*ignore_comments=*/true);
    if (!parsed)
        report.file_error(handler.problem());
    return parsed;
}

// Stores the pointer without copying, so `elements` must already lie in the document's blocks;
// object_of and string_of expect the same.
SceneValue SceneDocument::array_of(const SceneValue* elements, std::size_t size) {
    SceneValue v;
    v.type_ = SceneValueType::Array;
    v.data_ = elements;
    v.size_ = static_cast<std::uint32_t>(size);
    return v;
}

SceneValue SceneDocument::object_of(const SceneMember* members, std::size_t size) {
    SceneValue v;
    v.type_ = SceneValueType::Object;
    v.data_ = members;
    v.size_ = static_cast<std::uint32_t>(size);
    return v;
}

SceneValue SceneDocument::string_of(std::string_view text) {
    SceneValue v;
    v.type_ = SceneValueType::String;
    v.data_ = text.data();
    v.size_ = static_cast<std::uint32_t>(text.size());
    return v;
}

SceneValue SceneDocument::bool_of(bool value) {
    SceneValue v;
    v.type_ = SceneValueType::Bool;
    v.boolean_ = value;
    return v;
}

// `written` is empty unless the value was clamped, so a text on a whole number means that
// whole_number_ is not exact.
SceneValue SceneDocument::whole_of(std::int64_t value, std::string_view written) {
    SceneValue v;
    v.type_ = SceneValueType::Number;
    v.whole_ = true;
    v.whole_number_ = value;
    v.data_ = written.data();
    v.size_ = static_cast<std::uint32_t>(written.size());
    return v;
}

// whole_ is left at its default here. Numbers written with a point or exponent, such as 1.0,
// arrive this way even when their value is whole, and keep their text.
SceneValue SceneDocument::fraction_of(double value, std::string_view written) {
    SceneValue v;
    v.type_ = SceneValueType::Number;
    v.number_ = value;
    v.data_ = written.data();
    v.size_ = static_cast<std::uint32_t>(written.size());
    return v;
}

} // namespace engine
