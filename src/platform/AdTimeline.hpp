#pragma once

#include <functional>
#include <vector>

namespace platform {

// The simulated networks' own clock: work scheduled to run after a delay of real (unscaled)
// seconds, on the game's thread, when advance() passes its time.
class AdTimeline {
  public:
    // Runs `work` once `delay` seconds have passed; never inside the call that schedules it.
    void after(double delay, std::function<void()> work);
    // Moves the clock on and runs, in time order (ties in the order scheduled), the work
    // that has come due. Work scheduled meanwhile waits for a later advance.
    void advance(double seconds);
    [[nodiscard]] double now() const { return now_; }

  private:
    struct Due {
        double at;
        unsigned long long serial;
        std::function<void()> work;
    };
    double now_ = 0;
    unsigned long long serial_ = 0;
    std::vector<Due> due_;
};

} // namespace platform
