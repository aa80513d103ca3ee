/*
 * Passes each libFuzzer input to the replay reader and returns 0.
 */
#include "FuzzInputs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::read_replay(data, size);
    return 0;
}
