// Seedable random numbers. Integer ranges exclude the upper bound; float ranges include both ends.
#pragma once

#include <cstdint>
#include <random>

namespace ws {

class Random {
  public:
    explicit Random(uint64_t seed = 0x5eed) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }
    // In [lo, hi); returns lo when hi <= lo.
    int range(int lo, int hi);
    // In [lo, hi].
    float range(float lo, float hi);
    float value() { return range(0.0f, 1.0f); }
    std::mt19937_64& generator() { return gen_; }

  private:
    std::mt19937_64 gen_;
};

}  // namespace ws
