/*
 * Exercises the pool's static allocate and release with blocks that are filled with a marker byte
 * and checked later, so that memory handed out twice shows up as a changed byte. The tests cover
 * many live sizes at once, reuse within a size class, and several threads allocating together.
 * Release takes the size as well as the pointer, which is why a block carries its own.
 */
#include "engine/SmallBlockPool.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using engine::SmallBlockPool;

namespace {

struct Block {
    unsigned char* bytes;
    std::size_t size;
    unsigned char mark;
};

Block make(std::size_t size, unsigned char mark) {
    auto* bytes = static_cast<unsigned char*>(SmallBlockPool::allocate(size));
    // The whole requested length is written, so an overlap at either end of a block can be
    // noticed.
    std::memset(bytes, mark, size);
    return {bytes, size, mark};
}

// Whether every byte still holds the block's mark: a block sharing memory with another fails.
bool intact(const Block& b) {
    for (std::size_t i = 0; i < b.size; ++i)
        if (b.bytes[i] != b.mark)
            return false;
    return true;
}

} // namespace

TEST(EngineSmallBlockPool, LiveBlocksOfEverySizeAreAlignedAndApart) {
    // Either side of each class edge, the largest pooled size and the first one past it.
    const std::size_t sizes[] = {1, 15, 16, 17, 40, 48, 49, 300, 511, 512, 513, 4096};
    std::vector<Block> blocks;
    // The marks run from 1 to 251 and then wrap. Blocks of one size in successive rounds are 12
    // pushes apart, so their marks differ.
    for (int round = 0; round < 50; ++round)
        for (const std::size_t size : sizes)
            blocks.push_back(make(size, static_cast<unsigned char>(blocks.size() % 251 + 1)));
    // The blocks are all still live here; releasing any before the check could let the pool reuse
    // its bytes.
    for (const Block& b : blocks) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.bytes) % alignof(std::max_align_t), 0u)
            << b.size;
        EXPECT_TRUE(intact(b)) << "a block of " << b.size << " bytes was overwritten";
    }
    for (const Block& b : blocks)
        SmallBlockPool::release(b.bytes, b.size);
}

TEST(EngineSmallBlockPool, AReleasedBlockServesTheNextRequestOfItsSizeClass) {
    // Requests of 40 and 33 bytes fall in one class, so the second gets the block just released,
    // while 100 bytes must come from elsewhere.
    void* first = SmallBlockPool::allocate(40);
    SmallBlockPool::release(first, 40);
    void* same_class = SmallBlockPool::allocate(33);
    EXPECT_EQ(same_class, first);
    SmallBlockPool::release(same_class, 33);

    void* other_class = SmallBlockPool::allocate(100);
    EXPECT_NE(other_class, first);
    SmallBlockPool::release(other_class, 100);
    SmallBlockPool::release(nullptr, 40); // as delete of a null pointer: nothing happens
}

TEST(EngineSmallBlockPool, ThreadsAllocatingAtOnceNeverShareABlock) {
    constexpr int threads = 4, per_thread = 5000;
    // Sized before the threads start, so a worker touches just its own inner vector and needs no
    // lock.
    std::vector<std::vector<Block>> kept(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t, &kept] {
            for (int i = 0; i < per_thread; ++i) {
                kept[t].push_back(make(48, static_cast<unsigned char>((t * 61 + i) % 251 + 1)));
                if (i % 3 == 0) { // some go back at once, so that the free list is busy too
                    SmallBlockPool::release(kept[t].back().bytes, 48);
                    kept[t].pop_back();
                }
            }
        });
    }
    for (std::thread& w : workers)
        w.join();
    for (const std::vector<Block>& blocks : kept) {
        for (const Block& b : blocks) {
            EXPECT_TRUE(intact(b));
            // The main thread gives back blocks that the workers allocated, so release on a
            // different thread is exercised too.
            SmallBlockPool::release(b.bytes, b.size);
        }
    }
}
