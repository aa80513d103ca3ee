#pragma once

#include <algorithm>

namespace ads {

// How long to wait before asking a network again after a failed load: `first` seconds, twice
// as long after each further failure, never more than `longest`; a success starts it over.
class RetryDelay {
  public:
    constexpr RetryDelay(float first, float longest) : first_(first), longest_(longest) {}

    // The wait before the retry about to be scheduled; the next one is twice as long.
    [[nodiscard]] float next() {
        const float wait = std::min(first_ * factor_, longest_);
        if (wait < longest_)
            factor_ *= 2;
        return wait;
    }
    void reset() { factor_ = 1; }

  private:
    float first_;
    float longest_;
    float factor_ = 1;
};

} // namespace ads
