/*
 * Converts parsed scene values into the engine's plain types. Each read checks type and range
 * first, reports a failure with its place in the scene, and writes the result only at the end.
 * Vec2 and Vec3 share read_numbers, which passes its elements to the float read. A repeat number,
 * while set, is worked into strings, color strings, and whole or plain numbers; booleans and
 * choices ignore it.
 */
#include "engine/scene/SceneValueReader.hpp"

#include "engine/scene/SceneValue.hpp"

#include <cfloat>
#include <climits>
#include <cmath>

namespace engine {

namespace {

constexpr std::string_view kColorForms = "\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]";

// Gives 0 to 15, or -1 for a character that is no hex digit, which parse_hex_color takes as the
// sign to give up.
int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa"; nullopt for anything else.
std::optional<Color> parse_hex_color(std::string_view text) {
    // The length test comes first, so text[0] is never read from an empty string, and it leaves an
    // even count of digits for the pairs below.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return std::nullopt;
    // Alpha stays 1 when only six digits are given. In "#ff8000" the pairs are ff, 80 and 00,
    // giving 1, 128 / 255 (about 0.502) and 0.
    float channel[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; 1 + 2 * i < text.size(); ++i) {
        const int high = hex_digit(text[1 + 2 * i]);
        const int low = hex_digit(text[2 + 2 * i]);
        if (high < 0 || low < 0)
            return std::nullopt;
        channel[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color{channel[0], channel[1], channel[2], channel[3]};
}

std::string quoted_list(std::initializer_list<std::string_view> names) {
    std::string list;
    for (std::string_view name : names)
        list += (list.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    return list;
}

bool all_numbers(const SceneValue& array) {
    for (const SceneValue& e : array.elements())
        if (!e.is_number())
            return false;
    return true;
}

} // namespace

std::string SceneValueReader::substitute(std::string_view text) const {
    constexpr std::string_view token = "{n}";
    std::string out(text);
    if (!number_)
        return out;
    const std::string digits = std::to_string(*number_);
    // The search goes on from where the digits were put in. They can't contain the token, so the
    // loop ends: with number 3, "door{n}_{n}" becomes "door3_3".
    for (auto at = out.find(token); at != std::string::npos; at = out.find(token, at))
        out.replace(at, token.size(), digits);
    return out;
}

bool SceneValueReader::is_number_token(const SceneValue& v) const {
    // Only a string that is exactly the token counts as a number; "1{n}" does not, and the numeric
    // reads report it as a wrong type.
    return number_ && v.is_string() && v.as_string() == "{n}";
}

void SceneValueReader::wrong(const SceneWhere& where, std::string_view expected,
                             const SceneValue& found) const {
    report_.error(where, "expected " + std::string(expected) + ", found " + found.describe());
}

bool SceneValueReader::read(const SceneValue& v, const SceneWhere& where, bool& out) const {
    if (!v.is_bool()) {
        wrong(where, "true or false", v);
        return false;
    }
    out = v.as_bool();
    return true;
}

bool SceneValueReader::read(const SceneValue& v, const SceneWhere& where, int& out) const {
    if (is_number_token(v)) {
        out = *number_;
        return true;
    }
    if (!v.is_whole()) {
        wrong(where, "a whole number", v);
        return false;
    }
    // Checked in 64 bits before the cast, which would otherwise change the value. Numbers beyond
    // 64 bits arrive as the nearest end of that range and so fail here too.
    if (v.as_whole() < INT_MIN || v.as_whole() > INT_MAX) {
        report_.error(where, v.describe() + " is too large for a whole number");
        return false;
    }
    out = static_cast<int>(v.as_whole());
    return true;
}

bool SceneValueReader::read(const SceneValue& v, const SceneWhere& where, float& out) const {
    if (is_number_token(v)) {
        out = static_cast<float>(*number_);
        return true;
    }
    if (!v.is_number()) {
        wrong(where, "a number", v);
        return false;
    }
    // Written as a negated comparison so that NaN fails as well as infinity. Converting a double
    // outside the float range would be undefined.
    if (!(std::fabs(v.as_number()) <= FLT_MAX)) {
        report_.error(where, v.describe() + " is too large for a number");
        return false;
    }
    out = static_cast<float>(v.as_number());
    return true;
}

bool SceneValueReader::read(const SceneValue& v, const SceneWhere& where, std::string& out) const {
    if (!v.is_string()) {
        wrong(where, "a string", v);
        return false;
    }
    out = substitute(v.as_string());
    return true;
}

bool SceneValueReader::read_numbers(const SceneValue& v, const SceneWhere& where, Vec3& out,
                                    float missing_z, std::string_view expected) const {
    const auto items = v.elements();
    // Elements must be real numbers, so "{n}" inside an array is refused here although the float
    // read would take it.
    if (!v.is_array() || items.size() < 2 || items.size() > 3 || !all_numbers(v)) {
        wrong(where, expected, v);
        return false;
    }
    // Filled apart from out, so an element that fails halfway leaves no partly changed vector.
    // With missing_z 1, [2, 3] gives (2, 3, 1).
    Vec3 r{0, 0, missing_z};
    float* axis[3] = {&r.x, &r.y, &r.z};
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!read(items[i], where, *axis[i]))
            return false;
    out = r;
    return true;
}

bool SceneValueReader::read(const SceneValue& v, const SceneWhere& where, Vec2& out) const {
    Vec3 r;
    // read_numbers accepts three elements, so a third one has to be refused here or it would be
    // dropped without a word.
    if (v.elements().size() == 3) {
        wrong(where, "[x, y]", v);
        return false;
    }
    if (!read_numbers(v, where, r, 0, "[x, y]"))
        return false;
    out = r.xy();
    return true;
}

bool SceneValueReader::read(const SceneValue& v, const SceneWhere& where, Vec3& out) const {
    return read_numbers(v, where, out, 0, "[x, y] or [x, y, z]");
}

bool SceneValueReader::read(const SceneValue& v, const SceneWhere& where, Color& out) const {
    if (v.is_string()) {
        // The number goes in before the color is parsed: with number 5, "#0000{n}0" is read as
        // "#000050". A failure quotes the text as written, token included.
        const auto parsed = parse_hex_color(substitute(v.as_string()));
        if (!parsed) {
            report_.error(where, "\"" + std::string(v.as_string()) + "\" is not a color; write " +
                                     std::string(kColorForms));
            return false;
        }
        out = *parsed;
        return true;
    }
    const auto items = v.elements();
    if (!v.is_array() || items.size() < 3 || items.size() > 4 || !all_numbers(v)) {
        wrong(where, kColorForms, v);
        return false;
    }
    // A missing fourth component leaves alpha at 1, so [1, 0.5, 0] is opaque.
    float channel[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < items.size(); ++i) {
        const double c = items[i].as_number();
        if (!(c >= 0 && c <= 1)) {
            report_.error(where, "color components go from 0 to 1, found " + items[i].describe());
            return false;
        }
        channel[i] = static_cast<float>(c);
    }
    out = {channel[0], channel[1], channel[2], channel[3]};
    return true;
}

bool SceneValueReader::read_choice(const SceneValue& v, const SceneWhere& where,
                                   std::initializer_list<std::string_view> names,
                                   std::size_t& out) const {
    if (!v.is_string()) {
        wrong(where, "one of " + quoted_list(names), v);
        return false;
    }
    // The match is exact, case included, and the index follows the order of names, so callers must
    // list them in the order they interpret the result.
    for (auto it = names.begin(); it != names.end(); ++it) {
        if (*it == v.as_string()) {
            out = static_cast<std::size_t>(it - names.begin());
            return true;
        }
    }
    report_.error(where,
                  "\"" + std::string(v.as_string()) + "\" is not one of " + quoted_list(names));
    return false;
}

} // namespace engine
