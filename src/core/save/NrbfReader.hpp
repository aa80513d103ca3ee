#pragma once

#include "core/save/SaveData.hpp"

#include <cstdint>
#include <span>

namespace core {

// Reads a save record from a binary object stream, however a conforming writer laid it out:
// any object ids and record order, objects written in place or referenced, the three kinds of
// null records, boxed or bare primitives, an item array longer than the list. Anything else
// (a damaged stream, another class, arrays of another length, wrong types) throws SaveError
// with a message that says what and where.
class NrbfReader {
  public:
    [[nodiscard]] static SaveData read(std::span<const std::uint8_t> stream);
    // The same, always through the general object graph (read() takes a fast path for the
    // layout the game itself writes); the two give the same record for every stream.
    [[nodiscard]] static SaveData read_any_layout(std::span<const std::uint8_t> stream);
};

} // namespace core
