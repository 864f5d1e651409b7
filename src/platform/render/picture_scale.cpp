#include "platform/render/picture_scale.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ws {
namespace {

// One output column or row: the first of its two source pixels and the second one's weight (0 to
// 256). The first is at most n - 2, so both are in range; a picture one pixel across uses it twice.
struct Tap {
    int first;
    uint16_t weight;
};

std::vector<Tap> taps(int n, int m) {
    std::vector<Tap> t(size_t(std::max(m, 0)));
    for (int i = 0; i < m; ++i) {
        const double at = std::max((i + 0.5) * n / m - 0.5, 0.0);
        int first = std::min(int(at), n - 1);
        double frac = at - first;
        if (first > n - 2) {  // the last pixel, or past it: all of it
            first = std::max(n - 2, 0);
            frac = n > 1 ? 1.0 : 0.0;
        }
        t[size_t(i)] = {first, uint16_t(frac * 256.0 + 0.5)};
    }
    return t;
}

// Where each output column takes its two source pixels, and with what weights.
struct Across {
    std::vector<Tap> taps;
#if defined(__SSE2__)
    // Per column: the first pixel's weight for each of its channels, then the second's.
    std::vector<std::array<int16_t, 8>> weights;
#endif
    explicit Across(int n, int m) : taps(ws::taps(n, m)) {
#if defined(__SSE2__)
        weights.reserve(taps.size());
        for (const Tap& t : taps) {
            const auto f = int16_t(t.weight), g = int16_t(256 - t.weight);
            weights.push_back({g, g, g, g, f, f, f, f});
        }
#endif
    }
};

// One source row, RGBA, enlarged to the output's width in BGRA.
void scaleRow(const uint8_t* row, int width, const Across& across, uint8_t* out) {
    const int n = int(across.taps.size());
    int x = 0;
#if defined(__SSE2__)
    if (width >= 2) {
        const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
        // Two columns: each one's two source pixels weighted in a register, the halves added.
        auto pair = [&](int c) {
            const Tap* t = &across.taps[size_t(c)];
            const auto* w = reinterpret_cast<const __m128i*>(across.weights[size_t(c)].data());
            auto taps = [&](int k) {
                const auto* p = reinterpret_cast<const __m128i*>(row + size_t(t[k].first) * 4);
                return _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(p), zero), _mm_loadu_si128(w + k));
            };
            const __m128i a = taps(0), b = taps(1);
            const __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
            const __m128i v = _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
            return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 0, 1, 2)),
                                       _MM_SHUFFLE(3, 0, 1, 2));
        };
        for (; x + 3 < n; x += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size_t(x) * 4),
                             _mm_packus_epi16(pair(x), pair(x + 2)));
    }
#endif
    static constexpr int kBgra[4] = {2, 1, 0, 3};
    for (; x < n; ++x) {
        const Tap t = across.taps[size_t(x)];
        const uint8_t* p = row + size_t(t.first) * 4;
        const uint8_t* q = width > 1 ? p + 4 : p;
        const unsigned f = t.weight, g = 256 - f;
        for (int c = 0; c < 4; ++c)
            out[size_t(x) * 4 + size_t(c)] = uint8_t((p[kBgra[c]] * g + q[kBgra[c]] * f + 128) >> 8);
    }
}

}  // namespace

void scalePicture(const uint8_t* src, int sw, int sh, uint8_t* dst, int dw, int dh, int top, int rows) {
    if (rows < 0) rows = dh - top;
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || top < 0 || rows <= 0 || top + rows > dh) return;
    const Across across(sw, dw);
    const std::vector<Tap> down = taps(sh, dh);
    const size_t rowBytes = size_t(dw) * 4;
    // The two source rows an output row mixes, each enlarged once: output rows go up the picture,
    // so the lower of the next pair is usually the upper of this one.
    std::vector<uint8_t> scaled[2] = {std::vector<uint8_t>(rowBytes), std::vector<uint8_t>(rowBytes)};
    int held[2] = {-1, -1};
    auto rowOf = [&](int r) -> const uint8_t* {
        for (int k = 0; k < 2; ++k)
            if (held[k] == r) return scaled[k].data();
        const int k = held[0] == r - 1 ? 1 : 0;
        scaleRow(src + size_t(r) * size_t(sw) * 4, sw, across, scaled[k].data());
        held[k] = r;
        return scaled[k].data();
    };
    for (int y = dh - top - rows; y < dh - top; ++y) {
        const Tap t = down[size_t(y)];
        const uint8_t* a = rowOf(t.first);
        const uint8_t* b = rowOf(std::min(t.first + 1, sh - 1));
        uint8_t* out = dst + size_t(dh - 1 - y - top) * rowBytes;  // top row first
        if (t.weight == 0 || a == b) {
            std::memcpy(out, a, rowBytes);
            continue;
        }
        const unsigned f = t.weight, g = 256 - f;
        for (size_t i = 0; i < rowBytes; ++i) out[i] = uint8_t((a[i] * g + b[i] * f + 128) >> 8);
    }
}

void layOver(uint8_t* picture, const uint8_t* layer, int w, int h) {
    const size_t rowBytes = size_t(std::max(w, 0)) * 4;
    for (int y = 0; y < h; ++y) {
        const uint8_t* l = layer + size_t(h - 1 - y) * rowBytes;
        uint8_t* p = picture + size_t(y) * rowBytes;
        size_t i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
        // Two pixels in 16-bit lanes: layer + picture x (255 - alpha) / 255, rounded.
        auto blend = [&](__m128i l16, __m128i p16) {
            const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(l16, _MM_SHUFFLE(3, 3, 3, 3)),
                                                      _MM_SHUFFLE(3, 3, 3, 3));
            const __m128i x = _mm_add_epi16(_mm_mullo_epi16(p16, _mm_sub_epi16(full, alpha)), half);
            return _mm_add_epi16(l16, _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8));
        };
        for (; i + 16 <= rowBytes; i += 16) {
            const __m128i lv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(l + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(lv, zero)) == 0xffff) continue;  // none of the layer here
            auto* at = reinterpret_cast<__m128i*>(p + i);
            const __m128i pv = _mm_loadu_si128(at);
            const __m128i lo = blend(_mm_unpacklo_epi8(lv, zero), _mm_unpacklo_epi8(pv, zero));
            const __m128i hi = blend(_mm_unpackhi_epi8(lv, zero), _mm_unpackhi_epi8(pv, zero));
            _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
        }
#endif
        for (; i < rowBytes; i += 4) {
            const unsigned keep = 255u - l[i + 3];
            for (size_t c = 0; c < 4; ++c) {
                const unsigned x = p[i + c] * keep + 128;
                p[i + c] = uint8_t(std::min(255u, l[i + c] + ((x + (x >> 8)) >> 8)));
            }
        }
    }
}

}  // namespace ws
