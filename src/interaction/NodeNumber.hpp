#pragma once

// Numbers carried by node names and designer texts ("obj12", "board3", an item picture "7"),
// read strictly: only decimal digits, and only values that index the registry's flag arrays.

#include <optional>
#include <string>
#include <string_view>

namespace interaction {

// The decimal number of `text`, when it is one or more digits and at most 104.
[[nodiscard]] std::optional<int> flag_number(std::string_view text);

// The flag number after a name's fixed prefix ("obj" of "obj12"); nullopt when the name does
// not start with the prefix or the rest is not a flag number.
[[nodiscard]] std::optional<int> number_after_prefix(std::string_view name,
                                                     std::string_view prefix);

// The error line for a node whose name should carry a flag number but does not.
[[nodiscard]] std::string bad_number_message(std::string_view component, std::string_view path,
                                             std::string_view expected);

} // namespace interaction
