// Glyphs of DejaVu Sans rasterised on demand into an atlas texture, one atlas per face.
//
// Glyphs are cached per pixel size, so text stays crisp at every canvas scale. The atlas is an
// alpha mask (white pixels, coverage in alpha) drawn with DrawCommand2D::alphaOnlyTexture; it grows
// as glyphs are added and bumps the texture's revision so the renderer uploads it again. Glyph
// rects are in atlas pixels and turned into texture coordinates at the atlas's current size.
#pragma once

#include <memory>
#include <string>

#include "platform/core/math.h"

namespace ws {

class Texture;

class Font {
  public:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;  // in the atlas, pixels, row 0 at the top
        int bearingX = 0, bearingY = 0;  // from the pen on the baseline to the bitmap's top-left, y up
        float advance = 0;               // pixels
    };
    struct Metrics {
        float ascender = 0, descender = 0,
              lineHeight = 0;  // pixels; descender below the baseline is negative
    };

    // The faces the game uses; a missing font file throws std::runtime_error naming it.
    static Font& regular();
    static Font& bold();

    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // `pixelSize` is clamped to 1..512.
    const Glyph& glyph(char32_t codePoint, int pixelSize);
    Metrics metrics(int pixelSize);
    const Texture& atlas() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ws
