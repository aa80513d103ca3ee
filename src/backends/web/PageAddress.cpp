/*
 * Resolves the address in JavaScript, then carries the result back to C++ through a heap buffer.
 */
#include "backends/web/PageAddress.hpp"

#include <cstdlib>
#include <emscripten/emscripten.h>
#include <memory>

// clang-format off
EM_JS(char*, fw_page_address, (const char* relative), {
    const address = new URL(UTF8ToString(relative), document.baseURI).href;
    const size = lengthBytesUTF8(address) + 1;
    const text = _malloc(size);
    stringToUTF8(address, text, size);
    return text;
});
// clang-format on

namespace web {

std::string page_address(const std::string& relative) {
    // The script allocates the buffer with `_malloc`, so `free` is its deleter; it runs after the
    // string has copied the text.
    const std::unique_ptr<char, decltype(&std::free)> address(fw_page_address(relative.c_str()),
                                                              &std::free);
    return address ? std::string(address.get()) : std::string();
}

} // namespace web
