#pragma once

// Reading the numbers the designer writes into node names ("zoom12", "Bg3", "door7") and into
// comma lists ("4,17,22"). Nothing here logs: callers name the node and field in their error.

#include <optional>
#include <string_view>
#include <vector>

namespace core {

class DesignerText {
  public:
    // The decimal number made of every character of `name` after its first `prefix_length`;
    // nothing when that rest is empty, holds anything but digits, or does not fit an int.
    [[nodiscard]] static std::optional<int> number_after(std::string_view name,
                                                         std::size_t prefix_length);
    // A decimal integer as the platform's integer parse reads it: optional blanks around it
    // and an optional sign; nothing for any other text or a value that does not fit an int.
    [[nodiscard]] static std::optional<int> parse_int(std::string_view text);
    // The pieces between commas, untrimmed; an empty text gives one empty piece.
    [[nodiscard]] static std::vector<std::string_view> split_commas(std::string_view text);
};

} // namespace core
