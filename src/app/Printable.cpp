/*
 * Makes text fit for a message: plain ASCII is copied, sequences accepted by utf8_length are
 * copied whole, and any other byte becomes \x and two hex digits.
 */
#include "app/Printable.hpp"

#include <cstdio>

namespace app {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t utf8_length(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead >= 0xf0 && lead <= 0xf4  ? 4
                               : lead >= 0xe0                ? 3
                               : lead >= 0xc2 && lead < 0xe0 ? 2
                                                             : 0;
    if (length == 0 || text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80)
            return 0;
    return length;
}

} // namespace

std::string printable(std::string_view text, std::size_t limit) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        // Tested before each character, so the result can run past `limit` but no escape or
        // sequence is cut: at limit 5, "abcd", a line feed and "e" give "abcd\x0a...".
        if (out.size() >= limit)
            return out + "...";
        const auto byte = static_cast<unsigned char>(text[i]);
        // The backslash is escaped too, as \x5c, so an escape in the result cannot be mistaken for
        // the same characters typed in the text.
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            out += text[i++];
            continue;
        }
        if (const std::size_t length = byte >= 0x80 ? utf8_length(text.substr(i)) : 0) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        out += escaped;
        ++i;
    }
    return out;
}

} // namespace app
