#pragma once

// The Game's register of live nodes and components, behind every Handle. Each object gets a
// slot when it joins the game and loses it when it is freed; a slot that is used again gets a
// new generation, so an id of a freed object never resolves to its successor.

#include <cstdint>
#include <vector>

namespace engine {

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0: no object
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

class ObjectTable {
  public:
    // A fresh id for the object, valid until remove(). Never returns a generation of 0.
    [[nodiscard]] ObjectId add(void* object);
    // The id stops resolving; an id that does not resolve is ignored.
    void remove(ObjectId id);
    // The object added under `id`, or null once it was removed (or for a default id).
    [[nodiscard]] void* resolve(ObjectId id) const {
        if (id.index >= slots_.size())
            return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    // Objects that currently resolve.
    [[nodiscard]] std::size_t live_count() const { return slots_.size() - free_.size(); }

  private:
    struct Slot {
        void* object = nullptr;
        std::uint32_t generation = 0; // odd while in use, even while free
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

} // namespace engine
