/*
 * Converts short designer-written text to ints and cuts comma lists into pieces. Both number
 * readers end in parse_digits, which takes digits alone; number_after first drops a prefix,
 * parse_int first drops blanks and one sign. The pieces of split_commas are views into the
 * caller's text, which must outlive them.
 */
#include "core/DesignerText.hpp"

#include <limits>

namespace core {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Digits only, at least one; a value past the int range gives nothing.
std::optional<int> parse_digits(std::string_view digits, bool negative) {
    if (digits.empty())
        return std::nullopt;
    // The limit is 2147483648, one past the int maximum, so that -2147483648 still parses; the
    // test after the sign refuses the same digits without a minus. Testing inside the loop stops a
    // long run of digits before long long could overflow.
    long long value = 0;
    const long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    for (const char c : digits) {
        if (!is_digit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

std::optional<int> DesignerText::number_after(std::string_view name, std::size_t prefix_length) {
    // The prefix is counted, not compared: "zoom12" with length 4 gives 12, "zoom" gives nothing.
    if (name.size() <= prefix_length)
        return std::nullopt;
    return parse_digits(name.substr(prefix_length), false);
}

std::optional<int> DesignerText::parse_int(std::string_view text) {
    text = trim_blanks(text);
    bool negative = false;
    // One sign at most is taken: "+-5" leaves "-5", which parse_digits refuses.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    return parse_digits(text, negative);
}

std::vector<std::string_view> DesignerText::split_commas(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t comma = text.find(',', begin);
        if (comma == std::string_view::npos) {
            // The rest after the last comma is a piece too, so "4,,7," gives "4", "", "7" and "".
            pieces.push_back(text.substr(begin));
            return pieces;
        }
        pieces.push_back(text.substr(begin, comma - begin));
        begin = comma + 1;
    }
}

} // namespace core
