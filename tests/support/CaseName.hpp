#pragma once

// The name of a parameterised test's case made from a text of the case (what it is about):
// GoogleTest allows letters, digits and underscores only, so every other character becomes an
// underscore. The texts of one suite must stay apart once turned.

#include <cctype>
#include <string>
#include <string_view>

namespace testing_support {

inline std::string case_name(std::string_view text) {
    std::string name(text);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

} // namespace testing_support
