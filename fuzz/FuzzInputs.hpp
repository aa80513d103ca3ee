#pragma once

// What each fuzz target does with one input, shared by the libFuzzer programs and by the
// regression test that replays every input once found to crash. Each call must return
// normally for any input: bad input is refused with an error, never a crash.

#include <cstddef>
#include <cstdint>

namespace fuzz {

// The save reader: the general reader and its fast path.
void read_save(const std::uint8_t* data, std::size_t size);
// The scene loader: the scene checked, and when accepted, built and run for a few frames.
void load_scene(const std::uint8_t* data, std::size_t size);
// The replay reader.
void read_replay(const std::uint8_t* data, std::size_t size);

} // namespace fuzz
