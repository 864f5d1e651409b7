#include "platform/core/file_cache.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/log.h"

namespace ws {

namespace {

constexpr char kMagic[8] = {'W', 'S', 'C', 'A', 'C', 'H', 'E', '1'};

struct Header {
    char magic[8];
    uint64_t key;
    uint64_t size;     // bytes that follow
    uint64_t payload;  // their hash
};

uint64_t hashOf(const char* p, size_t n) {
    Hash64 h;
    h.bytes(p, n);
    return h.h;
}

}  // namespace

std::string FileCache::path(uint64_t key) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.", static_cast<unsigned long long>(key));
    return (std::filesystem::path(dir_) / (name + kind_)).string();
}

std::optional<std::vector<char>> FileCache::read(uint64_t key) const {
    if (!enabled()) return std::nullopt;
    const std::string file = path(key);
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    std::vector<char> bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    if (!in) bytes.clear();
    Header head{};
    bool ok = bytes.size() >= sizeof head;
    if (ok) std::memcpy(&head, bytes.data(), sizeof head);
    ok = ok && std::memcmp(head.magic, kMagic, sizeof kMagic) == 0 && head.key == key &&
         head.size == bytes.size() - sizeof head &&
         hashOf(bytes.data() + sizeof head, bytes.size() - sizeof head) == head.payload;
    if (!ok) {
        logWarning("cache", "%s is damaged; making it again", file.c_str());
        return std::nullopt;
    }
    bytes.erase(bytes.begin(), bytes.begin() + sizeof head);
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
