#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace app {

// Text from the outside (an argument, a line of a replay) as it may appear in a message: control
// bytes, backslashes and bytes that are not UTF-8 escaped as \xNN, and anything past `limit`
// bytes replaced by "..." so that a huge input never floods the terminal.
[[nodiscard]] std::string printable(std::string_view text, std::size_t limit = 80);

} // namespace app
