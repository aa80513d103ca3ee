/*
 * Calls `write` in a loop, moving on through the buffer by the count each call returns until
 * nothing is left; a size of zero succeeds without a single call.
 */
#include "core/save/WriteAll.hpp"

#include <cerrno>
#include <unistd.h>

namespace core {

bool write_all(int fd, const std::uint8_t* data, std::size_t size, WriteCall write) {
    if (!write)
        write = ::write;
    std::size_t written = 0;
    while (written < size) {
        const ssize_t count = write(fd, data + written, size - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (count == 0) {
            errno = EIO;
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

} // namespace core
