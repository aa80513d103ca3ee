#pragma once

#include <string>

namespace platform {

// Why an ad network refused a request: its own code and a message for the log.
struct AdError {
    std::string code;
    std::string message;
};

} // namespace platform
