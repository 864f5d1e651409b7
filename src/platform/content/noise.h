// Seeded noise and random numbers for the generators. Everything here is integer hashing and plain
// float arithmetic, so the same seed gives the same numbers on every platform and standard library
// (std::uniform_real_distribution does not promise that).
#pragma once

#include <cmath>
#include <cstdint>

namespace ws::noise {

// Sine, cosine, arc tangent and exponential for the generators. The C libraries round these
// differently in the last bit (the browser's from the desktop's, one phone's from another's), and
// one differing bit flips a placement test and reshuffles every draw after it: a site that fits
// on one platform would not on another. These use only + - * / and square roots, which are
// exact to the bit everywhere, in double, so each returns the same float on every platform and is
// within one float step of the true value.
namespace detail {
// sin and cos of r in [-pi/4, pi/4] by their series, to about 1e-16.
inline double sinNear(double r) {
    const double z = r * r;
    return r * (1 + z * (-1.0 / 6 +
                         z * (1.0 / 120 + z * (-1.0 / 5040 + z * (1.0 / 362880 +
                                                                  z * (-1.0 / 39916800 +
                                                                       z * (1.0 / 6227020800 +
                                                                            z * (-1.0 / 1307674368000))))))));
}
inline double cosNear(double r) {
    const double z = r * r;
    return 1 + z * (-1.0 / 2 +
                    z * (1.0 / 24 + z * (-1.0 / 720 +
                                         z * (1.0 / 40320 + z * (-1.0 / 3628800 +
                                                                 z * (1.0 / 479001600 +
                                                                      z * (-1.0 / 87178291200 +
                                                                           z * (1.0 / 20922789888000))))))));
}
// x minus the nearest multiple of pi/2, and that multiple's quarter turn (0 to 3).
inline double quarterTurns(double x, int& quarter) {
    // pi/2 in two parts, the first short enough that k times it is exact for any k below 2^20.
    constexpr double kHalfPiHi = 1.57079632673412561417e+00, kHalfPiLo = 6.07710050650619224932e-11;
    const double k = std::floor(x * 0.63661977236758134308 + 0.5);
    quarter = static_cast<int>(std::fmod(k, 4.0));
    if (quarter < 0) quarter += 4;
    return (x - k * kHalfPiHi) - k * kHalfPiLo;
}
// atan of t in [0, 1]: two half-angle steps bring t under 0.1, where eight terms of the series
// are exact to double precision.
inline double atanUnit(double t) {
    for (int i = 0; i < 2; ++i) t = t / (1 + std::sqrt(1 + t * t));
    const double z = t * t;
    const double s =
        t * (1 + z * (-1.0 / 3 +
                      z * (1.0 / 5 +
                           z * (-1.0 / 7 +
                                z * (1.0 / 9 +
                                     z * (-1.0 / 11 + z * (1.0 / 13 + z * (-1.0 / 15 + z * (1.0 / 17)))))))));
    return 4 * s;
}
}  // namespace detail

inline float sin(float x) {
    if (!std::isfinite(x)) return x - x;
    int q = 0;
    const double r = detail::quarterTurns(x, q);
    const double v = q == 0   ? detail::sinNear(r)
                     : q == 1 ? detail::cosNear(r)
                     : q == 2 ? -detail::sinNear(r)
                              : -detail::cosNear(r);
    return static_cast<float>(v);
}

inline float cos(float x) {
    if (!std::isfinite(x)) return x - x;
    int q = 0;
    const double r = detail::quarterTurns(x, q);
    const double v = q == 0   ? detail::cosNear(r)
                     : q == 1 ? -detail::sinNear(r)
                     : q == 2 ? -detail::cosNear(r)
                              : detail::sinNear(r);
    return static_cast<float>(v);
}

// The angle of (x, y) in (-pi, pi], as std::atan2 (signed zeros included).
inline float atan2(float y, float x) {
    constexpr double kPi = 3.14159265358979323846, kHalfPi = kPi / 2;
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const double a = std::abs(static_cast<double>(y)), b = std::abs(static_cast<double>(x));
    // The angle in the first quadrant, then mirrored for a negative x and a negative y.
    double r = 0;
    if (std::isinf(a) || std::isinf(b))
        r = std::isinf(a) && std::isinf(b) ? kPi / 4 : std::isinf(a) ? kHalfPi : 0;
    else if (a != 0 || b != 0)
        r = a <= b ? detail::atanUnit(a / b) : kHalfPi - detail::atanUnit(b / a);
    if (std::signbit(x)) r = kPi - r;
    return std::copysign(static_cast<float>(r), y);
}

inline float exp(float x) {
    if (std::isnan(x)) return x;
    if (x > 89) return HUGE_VALF;
    if (x < -104) return 0;
    // x = n ln 2 + r with |r| <= ln 2 / 2, ln 2 in two parts so n times the first is exact.
    constexpr double kLn2Hi = 6.93147180369123816490e-01, kLn2Lo = 1.90821492927058770002e-10;
    const double n = std::floor(static_cast<double>(x) * 1.44269504088896338700 + 0.5);
    const double r = (x - n * kLn2Hi) - n * kLn2Lo;
    double term = 1, sum = 1;
    for (int i = 1; i <= 13; ++i) {
        term *= r / i;
        sum += term;
    }
    return static_cast<float>(std::ldexp(sum, static_cast<int>(n)));
}

// SplitMix64: small, fast, and good enough for placing trees and jittering vertices.
// Two draws in the arguments of one call come in the compiler's order (the desktop's compiler
// takes them right to left, the browser's left to right), so a layout would differ between the
// two: each draw takes a statement of its own.
class Rng {
  public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    float uniform() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }
    // In [lo, hi).
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    // In [lo, hi); lo when hi <= lo.
    int range(int lo, int hi) {
        return hi <= lo ? lo : lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo));
    }

  private:
    uint64_t s_;
};

// Derives an independent stream seed from a seed and a label, so adding a new use of randomness
// in one generator does not reshuffle every other one.
inline uint64_t mix(uint64_t seed, uint64_t label) {
    uint64_t z = seed ^ (label * 0xD6E8FEB86659FD93ull);
    z = (z ^ (z >> 32)) * 0xD6E8FEB86659FD93ull;
    return z ^ (z >> 32);
}

inline uint32_t hash(int x, int y, uint32_t seed) {
    uint32_t h =
        seed * 0x27d4eb2du ^ static_cast<uint32_t>(x) * 0x85ebca6bu ^ static_cast<uint32_t>(y) * 0xc2b2ae35u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

// In [0, 1).
// The integer cell of a floored coordinate. NaN and coordinates past the int range (from a
// degenerate shape) land in cell 0 instead of an undefined conversion.
inline int cell(float f) {
    return f >= -2e9f && f <= 2e9f ? static_cast<int>(f) : 0;
}

inline float hash01(int x, int y, uint32_t seed) {
    return static_cast<float>(hash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

inline float fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Value noise in [-1, 1], one lattice value a unit cell.
inline float value(float x, float y, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = cell(fx), iy = cell(fy);
    const float tx = fade(x - fx), ty = fade(y - fy);
    const float a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    const float c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    return lerp(lerp(a, b, tx), lerp(c, d, tx), ty) * 2.0f - 1.0f;
}

// Gradient (Perlin) noise, roughly in [-1, 1].
inline float perlin(float x, float y, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = cell(fx), iy = cell(fy);
    const float rx = x - fx, ry = y - fy;
    auto grad = [seed](int gx, int gy, float dx, float dy) {
        // Eight directions are plenty for terrain and textures.
        static constexpr float g[8][2] = {{1, 0},
                                          {-1, 0},
                                          {0, 1},
                                          {0, -1},
                                          {0.7071f, 0.7071f},
                                          {-0.7071f, 0.7071f},
                                          {0.7071f, -0.7071f},
                                          {-0.7071f, -0.7071f}};
        const uint32_t h = hash(gx, gy, seed) & 7u;
        return g[h][0] * dx + g[h][1] * dy;
    };
    const float tx = fade(rx), ty = fade(ry);
    const float a = grad(ix, iy, rx, ry), b = grad(ix + 1, iy, rx - 1, ry);
    const float c = grad(ix, iy + 1, rx, ry - 1), d = grad(ix + 1, iy + 1, rx - 1, ry - 1);
    return lerp(lerp(a, b, tx), lerp(c, d, tx), ty) * 1.414f;
}

// Fractal sum of gradient noise, normalised back to about [-1, 1].
inline float fbm(float x, float y, uint32_t seed, int octaves, float lacunarity = 2.0f, float gain = 0.5f) {
    float sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * perlin(x, y, seed + static_cast<uint32_t>(i) * 1013u);
        norm += amp;
        amp *= gain;
        x *= lacunarity;
        y *= lacunarity;
    }
    return sum / norm;
}

// Tileable value noise over a period of `period` cells (a power of two), for textures that repeat.
inline float tileValue(float x, float y, int period, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = cell(fx), iy = cell(fy);
    auto w = [mask = period - 1](int i) { return i & mask; };
    const float tx = fade(x - fx), ty = fade(y - fy);
    const float a = hash01(w(ix), w(iy), seed), b = hash01(w(ix + 1), w(iy), seed);
    const float c = hash01(w(ix), w(iy + 1), seed), d = hash01(w(ix + 1), w(iy + 1), seed);
    return lerp(lerp(a, b, tx), lerp(c, d, tx), ty) * 2.0f - 1.0f;
}

// Tileable fractal value noise: u, v in [0, 1) repeat exactly; `cells` (a power of two) is the
// coarsest lattice.
inline float tileFbm(float u, float v, int cells, uint32_t seed, int octaves, float gain = 0.5f) {
    float sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * tileValue(u * static_cast<float>(cells), v * static_cast<float>(cells), cells,
                               seed + static_cast<uint32_t>(i) * 7919u);
        norm += amp;
        amp *= gain;
        cells *= 2;
    }
    return sum / norm;
}

}  // namespace ws::noise
