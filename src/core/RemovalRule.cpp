/*
 * Parses and checks the comma-separated condition and item texts of an item removal. term_number
 * and item_number each return a number within the flag range, or nothing with the reason in `why`;
 * problems runs them over a pair of texts and gathers the reasons into messages that quote the
 * text at fault.
 */
#include "core/RemovalRule.hpp"

#include "core/DesignerText.hpp"
#include "core/Registry.hpp"

#include <algorithm>
#include <array>

namespace core {

namespace {

// The decimal number of `text`, when it is one or more digits and a flag index.
std::optional<int> flag_index(std::string_view text) {
    // Three digits reach past 104 already; longer texts could only overflow.
    constexpr std::size_t kMaxDigits = 3;
    // Signs and spaces are refused along with letters. Leading zeros pass, so "007" gives 7, while
    // "105" gets through here and is refused by the range check.
    if (text.empty() || text.size() > kMaxDigits ||
        text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int value = 0;
    for (const char c : text)
        value = value * 10 + (c - '0');
    return Registry::in_range(value) ? std::optional<int>(value) : std::nullopt;
}

// The one run of digits a term carries ("seen3" → "3"); empty when it has none or several.
std::string_view term_digits(std::string_view term) {
    // For "obj12" the run spans positions 3 to 5 and gives "12"; "obj1a2" has a second run and
    // gives an empty view, which flag_index refuses.
    const std::size_t first = term.find_first_of("0123456789");
    if (first == std::string_view::npos)
        return {};
    std::size_t end = term.find_first_not_of("0123456789", first);
    if (end == std::string_view::npos)
        end = term.size();
    if (term.find_first_of("0123456789", end) != std::string_view::npos)
        return {};
    return term.substr(first, end - first);
}

bool names_a_flag(std::string_view term) {
    constexpr std::array<std::string_view, 4> kWords = {"obj", "seen", "code", "door"};
    return std::any_of(kWords.begin(), kWords.end(), [&](std::string_view word) {
        return term.find(word) != std::string_view::npos;
    });
}

} // namespace

// The number is tested before the word, so a term that fails both reports only the number. On
// success `why` keeps its old content.
std::optional<int> RemovalRule::term_number(std::string_view term, std::string& why) {
    const std::optional<int> number = flag_index(term_digits(term));
    if (!number)
        why = "it needs one number from 0 to 104";
    else if (!names_a_flag(term))
        why = "it names no flag (obj, seen, code or door)";
    else
        return number;
    return std::nullopt;
}

std::optional<int> RemovalRule::item_number(std::string_view piece, std::string& why) {
    const std::optional<int> item = flag_index(piece);
    if (!item)
        why = "\"" + std::string(piece) + "\" is not an item number from 0 to 104";
    return item;
}

std::vector<std::string> RemovalRule::problems(std::string_view conditions,
                                               std::string_view items) {
    std::vector<std::string> found;
    // With no items to remove, the conditions are not checked at all.
    if (no_rule(items))
        return found;
    std::string why;
    if (!no_rule(conditions))
        for (const std::string_view term : DesignerText::split_commas(conditions))
            if (!term_number(term, why))
                found.push_back("iobj_conditions \"" + std::string(conditions) + "\": the term \"" +
                                std::string(term) + "\": " + why);
    std::vector<std::string_view> removed = DesignerText::split_commas(items);
    // Pieces past max_items go unchecked. The min keeps resize from padding a shorter list with
    // empty pieces, which would each be reported.
    removed.resize(std::min(removed.size(), max_items));
    for (const std::string_view piece : removed)
        if (!item_number(piece, why))
            found.push_back("iobj_remove \"" + std::string(items) + "\": " + why);
    return found;
}

} // namespace core
