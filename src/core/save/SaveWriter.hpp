#pragma once

#include "core/save/SaveData.hpp"
#include "core/save/SaveFile.hpp"

#include <memory>
#include <optional>
#include <string>

namespace core {

// What became of a write: saved, or the error for the log and the short reason for the player.
struct SaveOutcome {
    bool saved = true;
    std::string message;
    std::string reason;
};

// Takes save records off the game's hands and writes them with SaveFile. Records are only ever
// handed over from the main thread; every call below is made from there.
class SaveWriter {
  public:
    virtual ~SaveWriter() = default;

    // Hands over the newest record for `file`. A record handed over while an earlier one still
    // waits replaces it: only the newest is written.
    virtual void submit(const SaveFile& file, SaveData record) = 0;
    // Returns once every record handed over so far is written or has failed.
    virtual void wait() = 0;
    // The outcome of the latest write that finished since the last call, or nothing.
    [[nodiscard]] virtual std::optional<SaveOutcome> take_outcome() = 0;

    // The writer for this machine: a thread of its own where threads exist; otherwise, and for
    // the browser (which persists the file through its own sync after each write), one that
    // writes at once.
    [[nodiscard]] static std::unique_ptr<SaveWriter> make(bool in_browser);
};

} // namespace core
