#pragma once

namespace platform {

// Decides which simulated loads fill so that exactly the given share of them does, in a
// fixed pattern (0.5: every second load), which keeps runs repeatable.
class AdFillShare {
  public:
    explicit AdFillShare(double share) : share_(share) {}
    [[nodiscard]] bool next() {
        credit_ += share_;
        if (credit_ < 1 - 1e-9)
            return false;
        credit_ -= 1;
        return true;
    }

  private:
    double share_;
    double credit_ = 0;
};

} // namespace platform
