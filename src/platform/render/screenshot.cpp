#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/render/renderer.h"

namespace ws {

namespace {
// The encoder's defaults try every row filter and search long match chains: for a game's picture
// one filter (Paeth) and short chains take half the time for a file no larger.
const bool fastPng = [] {
    stbi_write_png_compression_level = 5;
    stbi_write_force_png_filter = 4;
    return true;
}();
}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4) return false;
    (void)fastPng;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace ws
