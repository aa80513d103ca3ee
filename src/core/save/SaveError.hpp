#pragma once

#include <stdexcept>
#include <string>

namespace core {

// The one error the save layer throws: a save file, stream or JSON text that cannot be read or
// written. The message says what was wrong and where, ready for a log line.
class SaveError : public std::runtime_error {
  public:
    explicit SaveError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace core
