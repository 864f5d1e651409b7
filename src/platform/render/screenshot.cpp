// Screenshots as PNG files. The rows are filtered by the PNG writer (one filter, Paeth, for every
// row); the filtered bytes are compressed here by a fast single-probe deflate with the fixed codes,
// which for a game's picture takes a fraction of the writer's own exhaustive one for a file a few
// per cent larger.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ws {
namespace {

class BitWriter {
  public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    // `n` bits of `bits`, lowest first (deflate's order for everything but Huffman codes).
    void put(uint32_t bits, int n) {
        acc_ |= uint64_t(bits) << count_;
        count_ += n;
        while (count_ >= 8) {
            out_.push_back(uint8_t(acc_));
            acc_ >>= 8;
            count_ -= 8;
        }
    }
    void flush() {
        if (count_ > 0) out_.push_back(uint8_t(acc_));
        acc_ = 0;
        count_ = 0;
    }

  private:
    std::vector<uint8_t>& out_;
    uint64_t acc_ = 0;
    int count_ = 0;
};

uint32_t reversed(uint32_t code, int bits) {
    uint32_t r = 0;
    for (int i = 0; i < bits; ++i) r |= ((code >> i) & 1u) << (bits - 1 - i);
    return r;
}

// The fixed literal/length code, bit-reversed for writing lowest bit first.
struct FixedCodes {
    uint32_t code[288];
    int bits[288];
    FixedCodes() {
        for (int s = 0; s < 288; ++s) {
            int n = 0;
            uint32_t c = 0;
            if (s < 144)
                n = 8, c = 0x30 + s;
            else if (s < 256)
                n = 9, c = 0x190 + (s - 144);
            else if (s < 280)
                n = 7, c = s - 256;
            else
                n = 8, c = 0xc0 + (s - 280);
            code[s] = reversed(c, n);
            bits[s] = n;
        }
    }
};

constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                               33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                               1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

uint32_t adler32(const uint8_t* data, size_t n) {
    uint32_t a = 1, b = 0;
    while (n > 0) {
        const size_t run = n < 5552 ? n : 5552;  // the most sums that cannot overflow before the modulo
        for (size_t i = 0; i < run; ++i) {
            a += data[i];
            b += a;
        }
        a %= 65521;
        b %= 65521;
        data += run;
        n -= run;
    }
    return (b << 16) | a;
}

}  // namespace

// A zlib stream of `data`: one block with the fixed codes, each match the one a hash of four bytes
// last saw. The buffer is malloc'd, as the PNG writer frees it.
unsigned char* deflateFast(const unsigned char* data, int size, int* outSize) {
    static const FixedCodes codes;
    constexpr int kHashBits = 15, kWindow = 32768, kMaxMatch = 258, kMinMatch = 4;
    const size_t n = size > 0 ? size_t(size) : 0;
    std::vector<uint8_t> out;
    out.reserve(n / 4 + 64);
    out.push_back(0x78);  // deflate, 32 K window
    out.push_back(0x01);  // fastest, no dictionary
    BitWriter w(out);
    w.put(1, 1);  // the last block
    w.put(1, 2);  // fixed codes
    auto symbol = [&](int s) { w.put(codes.code[s], codes.bits[s]); };
    std::vector<int32_t> last(size_t(1) << kHashBits, -kWindow - 1);
    auto hash = [&](size_t i) {
        uint32_t v = 0;
        std::memcpy(&v, data + i, 4);
        return (v * 2654435761u) >> (32 - kHashBits);
    };
    size_t i = 0;
    while (i + kMinMatch <= n) {
        const uint32_t h = hash(i);
        const int32_t seen = last[h];
        last[h] = int32_t(i);
        const int64_t back = int64_t(i) - seen;
        if (back <= kWindow && std::memcmp(data + seen, data + i, kMinMatch) == 0) {
            size_t len = kMinMatch;
            const size_t most = n - i < size_t(kMaxMatch) ? n - i : size_t(kMaxMatch);
            while (len < most && data[size_t(seen) + len] == data[i + len]) ++len;
            int l = 28;
            while (kLengthBase[l] > int(len)) --l;
            symbol(257 + l);
            w.put(uint32_t(int(len) - kLengthBase[l]), kLengthExtra[l]);
            int d = 29;
            while (kDistBase[d] > back) --d;
            w.put(reversed(uint32_t(d), 5), 5);
            w.put(uint32_t(back - kDistBase[d]), kDistExtra[d]);
            i += len;
        } else {
            symbol(data[i]);
            ++i;
        }
    }
    for (; i < n; ++i) symbol(data[i]);
    symbol(256);  // end of block
    w.flush();
    const uint32_t sum = adler32(data, n);
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(sum >> s));
    auto* copy = static_cast<unsigned char*>(std::malloc(out.size()));
    if (!copy) return nullptr;
    std::memcpy(copy, out.data(), out.size());
    *outSize = int(out.size());
    return copy;
}

}  // namespace ws

#define STBIW_ZLIB_COMPRESS(data, size, outSize, quality) ws::deflateFast(data, size, outSize)
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/render/renderer.h"

namespace ws {

namespace {
const bool oneFilter = [] {
    stbi_write_force_png_filter = 4;  // Paeth: trying all five on every row costs more than it gains
    return true;
}();
}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4) return false;
    (void)oneFilter;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace ws
