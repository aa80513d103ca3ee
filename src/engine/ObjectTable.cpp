/*
 * Freed slots are reused last freed first.
 */
#include "ObjectTable.hpp"

namespace engine {

ObjectId ObjectTable::add(void* object) {
    std::uint32_t index;
    if (free_.empty()) {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    } else {
        index = free_.back();
        free_.pop_back();
    }
    Slot& slot = slots_[index];
    slot.object = object;
    // A free slot's generation is even, so this makes it odd: a new slot goes from 0 to 1, a
    // reused one from 2 to 3.
    ++slot.generation;
    return {index, slot.generation};
}

void ObjectTable::remove(ObjectId id) {
    if (!resolve(id))
        return;
    Slot& slot = slots_[id.index];
    slot.object = nullptr;
    ++slot.generation;
    free_.push_back(id.index);
}

} // namespace engine
