/*
 * Passes each libFuzzer input to the scene loader and returns 0.
 */
#include "FuzzInputs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::load_scene(data, size);
    return 0;
}
