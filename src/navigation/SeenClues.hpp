#pragma once

// Marks the clue numbers of a designer list ("4,17,22") as seen, saving after each, as rooms
// and close-ups do when they are shown. A piece that is not a decimal number, or a number
// outside the registry's 0 to 104, is logged as an error naming `owner` and skipped.

#include <string>
#include <string_view>
#include <vector>

namespace core {
class Global;
}

namespace navigation {

class SeenClues {
  public:
    static void mark(core::Global& global, const std::string& list, std::string_view owner);
    // What mark() would log for `list`, one message per bad piece, for the scene linter.
    [[nodiscard]] static std::vector<std::string> problems(const std::string& list);
};

} // namespace navigation
