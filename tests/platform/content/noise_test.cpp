/*
 * Measures the generators' own sine, cosine, exponential and arc tangent against the C library's
 * double versions rounded to float. The distance is counted in neighbouring floats, so one limit
 * serves tiny and huge results alike. Random sweeps with fixed seeds cover the wide ranges and
 * repeat the same inputs on each run, while zeros, infinities and NaN are checked apart.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/content/noise.h"

namespace ws {
namespace {

// How many floats lie between a and b (0 when equal, 1 for neighbours; +0 and -0 are neighbours).
int64_t floatSteps(float a, float b) {
    // The bits of negative floats grow as the value falls, so they are mirrored to make the
    // integers rise with the floats: +0 gives 0, -0 gives -1 and the next float below gives -2.
    // The 64-bit type keeps the difference of two far ends from overflowing.
    auto ordered = [](float f) {
        const int32_t i = std::bit_cast<int32_t>(f);
        return i < 0 ? -static_cast<int64_t>(i & 0x7fffffff) - 1 : static_cast<int64_t>(i);
    };
    return std::abs(ordered(a) - ordered(b));
}

// The generators' own functions against the C library's double ones rounded to float: the two
// differ by at most the last bit of the float.
TEST(Noise, SineCosineAndExponentialAreWithinOneFloatStepOfTheTrueValue) {
    struct Case {
        const char* name;
        float (*own)(float);
        double (*truth)(double);
        float lo, hi;
    };
    // The exp range runs past both ends of float: e^89 is about 4.5e38, over the largest float of
    // 3.4e38, and e^-104 rounds to 0.
    const Case cases[] = {
        {"sin", noise::sin, [](double x) { return std::sin(x); }, -2000, 2000},
        {"cos", noise::cos, [](double x) { return std::cos(x); }, -2000, 2000},
        {"sin near 0", noise::sin, [](double x) { return std::sin(x); }, -1e-3f, 1e-3f},
        {"exp", noise::exp, [](double x) { return std::exp(x); }, -104, 89},
    };
    noise::Rng rng(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int worse = 0;
        for (int i = 0; i < 200000; ++i) {
            const float x = c.lo + (c.hi - c.lo) * rng.uniform();
            const float truth = static_cast<float>(c.truth(x));
            // The count rises for each miss, but just the first four are printed, so a broken
            // function does not flood the log.
            if (floatSteps(c.own(x), truth) > 1 && ++worse < 5) ADD_FAILURE() << c.name << "(" << x << ")";
        }
        EXPECT_EQ(worse, 0);
    }
    // Right angles and their multiples land on the exact values.
    EXPECT_EQ(noise::sin(0.0f), 0.0f);
    EXPECT_EQ(noise::cos(0.0f), 1.0f);
    EXPECT_EQ(noise::exp(0.0f), 1.0f);
    EXPECT_EQ(noise::exp(-200.0f), 0.0f);
    EXPECT_EQ(noise::exp(200.0f), std::numeric_limits<float>::infinity());
    // NaN equals nothing, itself included, so these cases need isnan rather than EXPECT_EQ.
    EXPECT_TRUE(std::isnan(noise::sin(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(noise::exp(std::numeric_limits<float>::quiet_NaN())));
}

TEST(Noise, ArcTangentOfTwoCoordinatesMatchesTheLibraryInEveryQuadrantOnTheAxesAndAtInfinity) {
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {0.0f, 1e-30f, 1e-3f, 0.4f, 1.0f, 1.0001f, 2.5f, 1e3f, 1e30f, inf};
    for (float ay : values)
        for (float ax : values)
            for (float sy : {1.0f, -1.0f})
                for (float sx : {1.0f, -1.0f}) {
                    const float y = sy * ay, x = sx * ax;
                    const float own = noise::atan2(y, x);
                    const float truth = static_cast<float>(std::atan2(static_cast<double>(y), x));
                    EXPECT_LE(floatSteps(own, truth), 1) << "atan2(" << y << ", " << x << ")";
                    // +0 and -0 are one step apart, so the check above would accept the wrong
                    // zero. For y = -0 and x = 1 the result must be -0.
                    EXPECT_EQ(std::signbit(own), std::signbit(truth)) << "atan2(" << y << ", " << x << ")";
                }
    noise::Rng rng(9);
    int worse = 0;
    for (int i = 0; i < 200000; ++i) {
        const float y = rng.range(-500.0f, 500.0f), x = rng.range(-500.0f, 500.0f);
        if (floatSteps(noise::atan2(y, x), static_cast<float>(std::atan2(static_cast<double>(y), x))) > 1 &&
            ++worse < 5)
            ADD_FAILURE() << "atan2(" << y << ", " << x << ")";
    }
    EXPECT_EQ(worse, 0);
    EXPECT_TRUE(std::isnan(noise::atan2(std::numeric_limits<float>::quiet_NaN(), 1.0f)));
}

}  // namespace
}  // namespace ws
