/*
 * Turns account words found in the application identifier or web package into sheet numbers and
 * record offsets. Nothing is stored, and the matching is case-sensitive substring search where the
 * first hit in a ladder wins, so the order of the tests matters. Popup and own-ads numbers belong
 * to different spreadsheets and are not interchangeable.
 */
#include "promotion/AccountChoice.hpp"

#include <array>

namespace promotion {

namespace {

bool has(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

} // namespace

int AccountChoice::popup_sheet(const std::string& id, const std::string& package) {
    if (has(id, "Q7P"))
        return 2;
    if (has(id, "Vell"))
        return 3;
    if (has(id, "DMO"))
        return 4;
    // Must come before the plain TX test, which also matches it: an identifier with TXEscape gives
    // 5 here, not 1.
    if (has(id, "TXEscape"))
        return 5;
    if (has(id, "VRN") || has(package, "VRN"))
        return 0;
    if (has(id, "TX") || has(id, "Morvan") || has(id, "morvan") || has(package, "Morvan") ||
        has(package, "morvan"))
        return 1;
    return -1;
}

const char* AccountChoice::popup_word(int sheet) {
    // Indexed by the result of popup_sheet, so both orders must agree.
    static constexpr std::array<const char*, 6> words{"VRN",  "Morvan", "Q7P",
                                                      "Vell", "DMO",    "TXEscape"};
    if (sheet < 0 || static_cast<std::size_t>(sheet) >= words.size())
        return nullptr;
    return words[static_cast<std::size_t>(sheet)];
}

int AccountChoice::own_ads_sheet(const std::string& id, const std::string& package,
                                 const std::string& override_cell) {
    int sheet = -1;
    if (has(id, "Q7P"))
        sheet = 3;
    else if (has(id, "Vell"))
        sheet = 4;
    else if (has(id, "DMO"))
        sheet = 5;
    else if (has(id, "TX"))
        sheet = 6;
    else if (has(id, "VRN") || has(package, "VRN"))
        sheet = 1;
    else if (has(id, "Morvan") || has(id, "morvan") || has(package, "Morvan") ||
             has(package, "morvan"))
        sheet = 2;
    static constexpr std::array<const char*, 7> overrides{"VRN", "Morvan", "Q7P",   "Vell",
                                                          "DMO", "TX",     "Random"};
    // A match replaces the account's sheet, even -1. List order decides: a cell holding both DMO
    // and VRN gives 1.
    for (std::size_t i = 0; i < overrides.size(); ++i)
        if (has(override_cell, overrides[i]))
            return static_cast<int>(i) + 1;
    return sheet;
}

int AccountChoice::record_offset(const std::string& id) {
    if (has(id, "Q7P"))
        return 0;
    if (has(id, "Vell"))
        return 5;
    if (has(id, "DMO"))
        return 10;
    return 0;
}

} // namespace promotion
