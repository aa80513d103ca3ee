#pragma once

// Memory for the objects a scene holds by the ten thousand (nodes, components). Blocks are cut
// in size classes from large chunks, so objects made one after another lie side by side: a
// frame's pass over them reads whole cache lines and few pages, where the general heap would
// scatter them among every string and vector made in between. A freed block is reused for its
// size class; chunks are kept for the life of the program. Safe to call from any thread.
// Under the address sanitizer a freed block is poisoned until it is handed out again.

#include <cstddef>

namespace engine {

class SmallBlockPool {
  public:
    // Blocks above this size come from the global operator new.
    static constexpr std::size_t largest = 512;
    // A block of at least `size` bytes, aligned for any type of ordinary alignment; throws
    // std::bad_alloc when memory runs out.
    [[nodiscard]] static void* allocate(std::size_t size);
    // Takes back a block from allocate(size), with the same size.
    static void release(void* block, std::size_t size) noexcept;
};

} // namespace engine
