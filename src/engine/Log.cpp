/*
 * Writing appends a line, hands it to the sink and then trims the oldest line once the limit is
 * passed. Searches scan the kept lines for a plain, case-sensitive substring, so a dropped line is
 * no longer found.
 */
#include "Log.hpp"

namespace engine {

std::string_view to_string(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string text) {
    lines_.push_back({level, std::move(text)});
    if (sink_)
        sink_(lines_.back());
    // With the default limit, the 10,001st line pushes out the first.
    if (capacity_ != 0 && lines_.size() > capacity_)
        lines_.pop_front();
}

bool Log::contains(std::string_view fragment) const {
    return count(fragment) > 0;
}

bool Log::contains(LogLevel level, std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

int Log::count(std::string_view fragment) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos)
            ++n;
    return n;
}

} // namespace engine
