/*
 * Keeps byte buffers on disk under a 64-bit key and hands them back only if they prove intact.
 * write puts a Header with the key, length and hash in front of the payload; read checks all three
 * and returns nothing on a mismatch. Both do nothing while the folder name is empty, so callers
 * must be ready to redo the work after any read.
 */
#include "platform/core/file_cache.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/log.h"

namespace ws {

namespace {

constexpr char kMagic[8] = {'W', 'S', 'C', 'A', 'C', 'H', 'E', '2'};

// Written and read as raw memory, so field order and sizes are the file format; changing them
// needs a new kMagic so that older files are refused.
struct Header {
    char magic[8];
    uint64_t key;
    uint64_t size;     // bytes that follow
    uint64_t payload;  // their hash
};

// The check of a file's bytes: four independent lanes of a multiply-and-shift mix, eight bytes a
// lane at a time, so that reading a kept file back costs little more than the read itself.
uint64_t hashOf(const char* p, size_t n) {
    uint64_t lane[4] = {0x243f6a8885a308d3ull, 0x13198a2e03707344ull, 0xa4093822299f31d0ull,
                        0x082efa98ec4e6c89ull};
    auto mix = [](uint64_t& h, uint64_t w) {
        h = (h ^ w) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 29;
    };
    size_t i = 0;
    for (; i + 32 <= n; i += 32)
        for (int l = 0; l < 4; ++l) {
            uint64_t w = 0;
            std::memcpy(&w, p + i + 8 * size_t(l), 8);
            mix(lane[l], w);
        }
    // The tail, the lanes and the length fold into one value: for n = 70 the lanes take 64 bytes
    // and the last 6 go in here.
    Hash64 all;
    all.bytes(p + i, n - i);
    for (const uint64_t l : lane) all.value(l);
    all.value(n);
    return all.h;
}

}  // namespace

std::string FileCache::path(uint64_t key) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.", static_cast<unsigned long long>(key));
    return (std::filesystem::path(dir_) / (name + kind_)).string();
}

std::optional<KeptBytes> FileCache::read(uint64_t key) const {
    if (!enabled()) return std::nullopt;
    const std::string file = path(key);
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // Opened at the end, so tellg gives the length; its failure value of -1 becomes 0 and fails
    // the check below.
    const auto length = static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0));
    in.seekg(0);
    Header head{};
    KeptBytes bytes;
    // The length test comes first so that the subtraction cannot wrap. head.size must match before
    // it sizes the buffer: a 132-byte file must claim 100.
    bool ok = length >= sizeof head && in.read(reinterpret_cast<char*>(&head), sizeof head) &&
              std::memcmp(head.magic, kMagic, sizeof kMagic) == 0 && head.key == key &&
              head.size == length - sizeof head;
    if (ok) {
        bytes.resize(head.size);
        ok = in.read(bytes.data(), std::streamsize(bytes.size())) &&
             hashOf(bytes.data(), bytes.size()) == head.payload;
    }
    if (!ok) {
        logWarning("cache", "%s is damaged; making it again", file.c_str());
        return std::nullopt;
    }
    return bytes;
}

void FileCache::write(uint64_t key, const std::vector<char>& bytes) const {
    if (!enabled()) return;
    Header head{};
    std::memcpy(head.magic, kMagic, sizeof kMagic);
    head.key = key;
    head.size = bytes.size();
    head.payload = hashOf(bytes.data(), bytes.size());
    const std::string file = path(key);
    // The process id keeps two processes writing the same key out of each other's part file.
    const std::string aside = file + "." + std::to_string(::getpid()) + ".part";
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&head), sizeof head);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) std::filesystem::rename(aside, file, ec);
    if (ec) {
        std::filesystem::remove(aside, ec);
        logWarning("cache", "cannot keep %s; it is made again at each start", file.c_str());
    }
}

}  // namespace ws
