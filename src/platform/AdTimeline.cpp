#include "platform/AdTimeline.hpp"

#include <algorithm>

namespace platform {

void AdTimeline::after(double delay, std::function<void()> work) {
    due_.push_back({now_ + (delay > 0 ? delay : 0), serial_++, std::move(work)});
}

void AdTimeline::advance(double seconds) {
    now_ += seconds;
    // Most frames nothing is due: return before anything is allocated.
    if (std::none_of(due_.begin(), due_.end(), [this](const Due& d) { return d.at <= now_; }))
        return;
    std::vector<Due> ready;
    const auto first_later = std::stable_partition(due_.begin(), due_.end(),
                                                   [this](const Due& d) { return d.at <= now_; });
    std::move(due_.begin(), first_later, std::back_inserter(ready));
    due_.erase(due_.begin(), first_later);
    std::sort(ready.begin(), ready.end(), [](const Due& a, const Due& b) {
        return a.at != b.at ? a.at < b.at : a.serial < b.serial;
    });
    for (auto& d : ready)
        d.work();
}

} // namespace platform
