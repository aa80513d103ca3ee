#pragma once

// Writing a whole buffer to a file descriptor, as the save file does.

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

namespace core {

// The system's write(2), or a stand-in with its contract.
using WriteCall = ssize_t (*)(int fd, const void* data, std::size_t size);

// Writes all `size` bytes, going on after short writes and after interruptions (EINTR).
// False, with errno set, on any other error, and (errno EIO) when a write makes no progress
// at all: a descriptor that takes nothing would otherwise be retried for ever.
[[nodiscard]] bool write_all(int fd, const std::uint8_t* data, std::size_t size,
                             WriteCall write = nullptr);

} // namespace core
