#pragma once

#include <cstdint>

namespace engine {

// One delayed call, for cancelling or asking about it later. It stops being pending once the
// call has run (a repeating one: once cancelled), was cancelled, or its component was
// destroyed; ids are never used again, so a stale handle is simply not pending.
struct CallHandle {
    std::uint64_t id = 0; // 0: no call
    friend bool operator==(const CallHandle&, const CallHandle&) = default;
};

} // namespace engine
