#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The game's one random source; a fixed seed makes a run repeatable.
class Random {
  public:
    explicit Random(std::uint32_t seed = 1) : gen_(seed) {}
    void seed(std::uint32_t s) { gen_.seed(s); }
    // Uniform in [min, max); returns min when the range is empty.
    [[nodiscard]] int range(int min, int max) {
        if (max <= min)
            return min;
        return std::uniform_int_distribution<int>(min, max - 1)(gen_);
    }
    // Uniform in [min, max].
    [[nodiscard]] float range(float min, float max) {
        if (max <= min)
            return min;
        return std::uniform_real_distribution<float>(min, max)(gen_);
    }

  private:
    std::mt19937 gen_;
};

} // namespace engine
