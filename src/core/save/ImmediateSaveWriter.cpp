/*
 * Writes the record inside submit and keeps the result, success or the error's text and reason,
 * until it is fetched once or overwritten.
 */
#include "core/save/ImmediateSaveWriter.hpp"

#include "core/save/SaveError.hpp"

#include <utility>

namespace core {

void ImmediateSaveWriter::submit(const SaveFile& file, SaveData record) {
    try {
        file.write(record);
        outcome_ = SaveOutcome{};
    } catch (const SaveError& error) {
        outcome_ = SaveOutcome{false, error.what(), error.reason()};
    }
}

std::optional<SaveOutcome> ImmediateSaveWriter::take_outcome() {
    return std::exchange(outcome_, std::nullopt);
}

} // namespace core
