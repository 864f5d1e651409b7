// Screenshots as PNG files. The rows are filtered by the PNG writer (one filter, Paeth, for every
// row) and compressed by zlib at its fastest level, which for a game's picture takes a fraction of
// the writer's own exhaustive deflate for a file a few per cent larger.
#include <zlib.h>

#include <cstdlib>

namespace ws {
namespace {

// The PNG writer's compression hook: a malloc'ed zlib stream it frees, or null on failure. The
// output grows as it is written (a game's picture packs to a tenth or less), rather than being
// sized for incompressible data up front, which would add the picture's size to the peak memory.
unsigned char* zlibFast(const unsigned char* data, int size, int* outSize) {
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return nullptr;
    size_t capacity = size_t(size) / 8 + 4096, used = 0;
    auto* out = static_cast<unsigned char*>(std::malloc(capacity));
    z.next_in = const_cast<unsigned char*>(data);
    z.avail_in = uInt(size);
    int rc = Z_OK;
    while (out && rc == Z_OK) {
        z.next_out = out + used;
        z.avail_out = uInt(capacity - used);
        rc = deflate(&z, Z_FINISH);
        used = capacity - z.avail_out;
        if (rc == Z_OK || rc == Z_BUF_ERROR) {  // out of room: grow by half and go on
            rc = Z_OK;
            capacity += capacity / 2;
            auto* grown = static_cast<unsigned char*>(std::realloc(out, capacity));
            if (!grown) std::free(out);
            out = grown;
        }
    }
    deflateEnd(&z);
    if (rc != Z_STREAM_END) {
        std::free(out);
        return nullptr;
    }
    *outSize = int(used);
    return out;
}

}  // namespace
}  // namespace ws

#define STBIW_ZLIB_COMPRESS(data, size, outSize, quality) ws::zlibFast(data, size, outSize)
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
