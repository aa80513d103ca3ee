#pragma once

#include <stdexcept>
#include <string>

namespace core {

// The one error the save layer throws: a save file, stream or JSON text that cannot be read or
// written. The message says what was wrong and where, ready for a log line; the reason is the
// short cause a player can be shown ("No space left on device"), the message itself when there
// is no shorter one.
class SaveError : public std::runtime_error {
  public:
    explicit SaveError(const std::string& message)
        : std::runtime_error(message), reason_(message) {}
    SaveError(const std::string& message, std::string reason)
        : std::runtime_error(message), reason_(std::move(reason)) {}

    [[nodiscard]] const std::string& reason() const { return reason_; }

  private:
    std::string reason_;
};

} // namespace core
