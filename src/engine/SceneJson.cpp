/*
 * Parses scene text into a JSON tree and marks the objects in which a key was written twice. The
 * parser's callback passes its events to a DuplicateKeyWatch, which follows the keys of each open
 * object and, when the object closes, stores the repeats inside it under a reserved key. Code that
 * loops over a parsed object has to skip that key with is_duplicate_note(); duplicate_keys() reads
 * the list back.
 */
#include "SceneJson.hpp"

#include "SceneReport.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

constexpr std::string_view kDuplicateNote = "\x01duplicate keys";

// Watches the parser's key events: one list of seen keys per open object.
class DuplicateKeyWatch {
  public:
    bool on_event(nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start)
            open_object();
        else if (event == Event::key)
            see_key(parsed.get_ref<const std::string&>());
        else if (event == Event::object_end)
            close_object(parsed);
        // True tells the parser to keep the value; false would drop it from the result.
        return true;
    }

  private:
    struct OpenObject {
        std::vector<std::string> keys;
        std::vector<std::string> duplicates;
    };

    void open_object() {
        // Lists are reused between objects at the same depth to spare allocations.
        if (depth_ == open_.size())
            open_.emplace_back();
        // The entry may still hold the keys of an earlier object at this depth, which would then
        // count as repeats here.
        open_[depth_].keys.clear();
        open_[depth_].duplicates.clear();
        ++depth_;
    }

    // Lists a repeated key once, however often it comes: a, b, a, a leaves keys a, b and
    // duplicates a.
    void see_key(const std::string& key) {
        OpenObject& o = open_[depth_ - 1];
        if (std::find(o.keys.begin(), o.keys.end(), key) == o.keys.end())
            o.keys.push_back(key);
        else if (std::find(o.duplicates.begin(), o.duplicates.end(), key) == o.duplicates.end())
            o.duplicates.push_back(key);
    }

    // Runs when the object is finished, so the note can be put into it without disturbing the
    // parsing of its keys.
    void close_object(nlohmann::json& object) {
        --depth_;
        const OpenObject& o = open_[depth_];
        if (!o.duplicates.empty() && object.is_object())
            object[std::string(kDuplicateNote)] = o.duplicates;
    }

    // Grows to the deepest nesting met so far; only the first depth_ entries belong to objects
    // that are still open.
    std::vector<OpenObject> open_;
    std::size_t depth_ = 0;
};

// The library's message reads "[json.exception.parse_error.101] parse error at line 3,
// column 7: syntax error ..."; designers need only the part from the line on.
std::string syntax_message(const nlohmann::json::parse_error& e) {
    const std::string what = e.what();
    constexpr std::string_view marker = "parse error at ";
    const auto at = what.find(marker);
    return at == std::string::npos ? what : what.substr(at + marker.size());
}

} // namespace

// After a syntax error `out` keeps its former value, since the assignment is not reached.
bool parse_scene_json(std::string_view text, nlohmann::json& out, SceneReport& report) {
    DuplicateKeyWatch watch;
    try {
        out = nlohmann::json::parse(
            text.begin(), text.end(),
            [&watch](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
                return watch.on_event(event, parsed);
            },
            /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        report.file_error(syntax_message(e));
        return false;
    }
    return true;
}

std::vector<std::string> duplicate_keys(const nlohmann::json& object) {
    const auto note = object.find(kDuplicateNote);
    if (note == object.end())
        return {};
    return note->get<std::vector<std::string>>();
}

bool is_duplicate_note(std::string_view key) {
    return key == kDuplicateNote;
}

// Strings, arrays and objects are named by kind, because their full text could swamp the message.
std::string describe_json(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::array:
        return "an array of " + std::to_string(value.size());
    case nlohmann::json::value_t::object:
        return "an object";
    default:
        return value.dump(); // numbers, true, false, null are short and say it best themselves
    }
}

} // namespace engine
