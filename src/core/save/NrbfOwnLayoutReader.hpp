#pragma once

#include "core/save/SaveData.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace core {

// Reads the one layout in which both our writer and the platform's serializer lay out the save
// record (any module name in the library record, any list modification counter), straight into
// the record: no object graph, one allocation for the list. Any other stream, laid out
// differently or damaged, gives nullopt and is left to the general reader, which reads every
// conforming layout and explains what is wrong with the rest. Never throws.
class NrbfOwnLayoutReader {
  public:
    [[nodiscard]] static std::optional<SaveData> read(std::span<const std::uint8_t> stream);
};

} // namespace core
