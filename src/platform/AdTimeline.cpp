/*
 * Keeps delayed jobs on a clock that moves only through advance().
 */
#include "platform/AdTimeline.hpp"

#include <algorithm>

namespace platform {

void AdTimeline::after(double delay, std::function<void()> work) {
    // A negative delay counts as zero.
    due_.push_back({now_ + (delay > 0 ? delay : 0), serial_++, std::move(work)});
}

void AdTimeline::advance(double seconds) {
    now_ += seconds;
    // Most frames nothing is due: return before anything is allocated.
    if (std::none_of(due_.begin(), due_.end(), [this](const Due& d) { return d.at <= now_; }))
        return;
    // Due jobs leave the list before any runs, because a job may call after() and grow due_ in the
    // middle of a loop; what it adds waits, even with no delay.
    std::vector<Due> ready;
    for (std::size_t i = 0; i < due_.size();) {
        if (due_[i].at <= now_) {
            ready.push_back(std::move(due_[i]));
            due_.erase(due_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    std::sort(ready.begin(), ready.end(), [](const Due& a, const Due& b) {
        return a.at != b.at ? a.at < b.at : a.serial < b.serial;
    });
    for (auto& d : ready)
        d.work();
}

} // namespace platform
