#pragma once

#include "engine/Log.hpp"

#include <string>

namespace testing_support {

// The error lines of a game's log, one per line, for a failure message; empty when none.
inline std::string errors_of(const engine::Log& log) {
    std::string out;
    for (const auto& line : log.lines())
        if (line.level == engine::LogLevel::Error)
            out += "\n  " + line.text;
    return out;
}

} // namespace testing_support
