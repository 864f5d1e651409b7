// Screenshots as PNG files. The rows are filtered by the PNG writer (one filter, Paeth, for every
// row) and compressed by zlib at its fastest level, which for a game's picture takes a fraction of
// the writer's own exhaustive deflate for a file a few per cent larger.
#include <zlib.h>

#include <cstdlib>

namespace ws {
namespace {

// The PNG writer's compression hook: a malloc'ed zlib stream it frees, or null on failure.
unsigned char* zlibFast(const unsigned char* data, int size, int* outSize) {
    uLongf n = compressBound(uLong(size));
    auto* out = static_cast<unsigned char*>(std::malloc(n));
    if (out && compress2(out, &n, data, uLong(size), Z_BEST_SPEED) == Z_OK) {
        *outSize = int(n);
        return out;
    }
    std::free(out);
    return nullptr;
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
