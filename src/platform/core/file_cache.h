// Results kept on disk between runs: one file a 64-bit key in a folder, for work that is costly
// to redo and always gives the same bytes for the same inputs (the key hashes those inputs and
// the code that makes them). A file is written aside and renamed into place, so a reader never
// sees half of one, and read back only when its header and the hash of its bytes check out: a
// damaged or foreign file is ignored with a warning naming it, and the work is done again.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ws {

// Allocates without clearing: a kept file is read straight into its buffer, tens of megabytes that
// need no zeroing first.
template <class T>
struct UnclearedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnclearedAllocator<U>;
    };
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using KeptBytes = std::vector<char, UnclearedAllocator<char>>;

// A 64-bit hash of bytes, eight at a time. It tells inputs and files apart; it is no defence
// against someone who writes a file to collide with it.
struct Hash64 {
    uint64_t h = 0x243f6a8885a308d3ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (; n >= 8; b += 8, n -= 8) {
            uint64_t w = 0;
            std::memcpy(&w, b, 8);
            mix(w);
        }
        uint64_t last = n;
        for (size_t i = 0; i < n; ++i) last = (last << 8) | b[i];
        mix(last ^ 0xff51afd7ed558ccdull);
    }
    void text(std::string_view s) {
        value(s.size());
        bytes(s.data(), s.size());
    }
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }

  private:
    void mix(uint64_t w) {
        h = (h ^ w) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 29;
    }
};

class FileCache {
  public:
    // Files "<key>.<kind>" in `dir` (created when first written); an empty `dir` keeps nothing.
    FileCache(std::string dir, std::string kind) : dir_(std::move(dir)), kind_(std::move(kind)) {}
    bool enabled() const { return !dir_.empty(); }
    // The bytes kept under `key`, or nothing when there are none or the file is damaged.
    std::optional<KeptBytes> read(uint64_t key) const;
    // Keeps `bytes` under `key`; a folder that cannot be written is warned about, not fatal.
    void write(uint64_t key, const std::vector<char>& bytes) const;
    std::string path(uint64_t key) const;

  private:
    std::string dir_, kind_;
};

}  // namespace ws
