/*
 * Draws numbers from one generator; an empty range returns lo without advancing it, leaving later
 * draws unchanged.
 */
#include "platform/core/random.h"

namespace ws {

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    std::uniform_int_distribution<int> d(lo, hi - 1);
    return d(gen_);
}

float Random::range(float lo, float hi) {
    if (hi <= lo) return lo;
    std::uniform_real_distribution<float> d(lo, hi);
    return d(gen_);
}

}  // namespace ws
