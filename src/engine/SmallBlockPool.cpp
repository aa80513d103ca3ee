#include "SmallBlockPool.hpp"

#include <array>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define FW_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FW_POOL_POISONS 1
#endif
#endif

#ifdef FW_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

constexpr std::size_t granule = alignof(std::max_align_t);
constexpr std::size_t class_count = SmallBlockPool::largest / granule;
constexpr std::size_t chunk_bytes = std::size_t{64} * 1024;

struct FreeBlock {
    FreeBlock* next;
};

void poison(void* block, std::size_t bytes) {
#ifdef FW_POOL_POISONS
    ASAN_POISON_MEMORY_REGION(block, bytes);
#else
    (void)block;
    (void)bytes;
#endif
}

void unpoison(void* block, std::size_t bytes) {
#ifdef FW_POOL_POISONS
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#else
    (void)block;
    (void)bytes;
#endif
}

// Each size class cuts its own chunks, so blocks of one class are not interleaved with others.
struct SizeClass {
    FreeBlock* free = nullptr;
    char* next = nullptr; // the untouched rest of its newest chunk
    char* end = nullptr;
};

struct Pool {
    std::mutex mutex;
    std::array<SizeClass, class_count> classes{};
    std::vector<char*> chunks; // every chunk stays reachable, so no leak checker reports one
};

// Never destroyed: nodes and components held by static objects may be freed after it would be.
Pool& pool() {
    static Pool* const p = new Pool;
    return *p;
}

std::size_t class_of(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / granule;
}

} // namespace

void* SmallBlockPool::allocate(std::size_t size) {
    if (size > largest)
        return ::operator new(size);
    const std::size_t bytes = (class_of(size) + 1) * granule;
    Pool& p = pool();
    const std::lock_guard<std::mutex> lock(p.mutex);
    SizeClass& c = p.classes[class_of(size)];
    if (FreeBlock* block = c.free) {
        unpoison(block, bytes);
        c.free = block->next;
        return block;
    }
    if (static_cast<std::size_t>(c.end - c.next) < bytes) {
        // The few bytes left at the end of the old chunk are given up.
        p.chunks.reserve(p.chunks.size() + 1);
        char* chunk = static_cast<char*>(std::malloc(chunk_bytes));
        if (!chunk)
            throw std::bad_alloc();
        p.chunks.push_back(chunk);
        c.next = chunk;
        c.end = chunk + chunk_bytes;
    }
    void* block = c.next;
    c.next += bytes;
    return block;
}

void SmallBlockPool::release(void* block, std::size_t size) noexcept {
    if (!block)
        return;
    if (size > largest) {
        ::operator delete(block);
        return;
    }
    Pool& p = pool();
    const std::lock_guard<std::mutex> lock(p.mutex);
    SizeClass& c = p.classes[class_of(size)];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = c.free;
    c.free = freed;
    poison(block, (class_of(size) + 1) * granule);
}

} // namespace engine
