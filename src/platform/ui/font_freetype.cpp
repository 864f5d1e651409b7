// The FreeType side of Font: faces, rasterising and the atlas.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>

#include "platform/render/texture.h"
#include "platform/ui/font.h"

namespace ws {

namespace {
constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kAtlasWidth = 1024;
constexpr int kMaxAtlasHeight = 4096;
constexpr int kPadding = 1;  // keeps linear filtering from bleeding neighbours in

// One FreeType library shared by all faces, started on first use. If starting throws, the static
// stays uninitialised and the next call tries again.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l)) throw std::runtime_error("FreeType would not start");
        return l;
    }();
    return lib;
}
}  // namespace

// Packs glyphs into the atlas in shelves: left to right along a row as high as its tallest glyph,
// then a new row below. The pen marks the next free spot.
struct Font::Impl {
    FT_Face face = nullptr;
    int currentSize = 0;
    std::unordered_map<uint64_t, Glyph> glyphs;  // (size << 32) | code point
    Texture atlas;
    int penX = kPadding, penY = kPadding, shelfHeight = 0;

    void setSize(int px) {
        if (px != currentSize) {
            // A width of 0 makes FreeType use the height for both.
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
            currentSize = px;
        }
    }

    // The glyph cache must be emptied along with the pixels, since its rects point into the old
    // contents. References returned earlier by glyph() end here too.
    void reset(int height) {
        atlas.width = kAtlasWidth;
        atlas.height = height;
        atlas.rgba.assign(static_cast<size_t>(kAtlasWidth) * height, 0);
        glyphs.clear();
        penX = penY = kPadding;
        shelfHeight = 0;
        ++atlas.revision;
    }

    // The width stays fixed, so existing pixels keep their index and cached rects stay valid.
    // Texture coordinates worked out from the old height do not.
    void grow() {
        const int h = atlas.height * 2;
        atlas.rgba.resize(static_cast<size_t>(kAtlasWidth) * h, 0);
        atlas.height = h;
        ++atlas.revision;
    }

    // A free spot of w × h pixels; grows the atlas, and as a last resort starts it over (glyphs
    // drawn this frame from the old contents look wrong for one frame).
    bool place(int w, int h, int& x, int& y) {
        // With the pen at 1000, a glyph 30 wide needs 1031 columns of 1024, so it starts a new
        // shelf below the tallest glyph of this one.
        if (penX + w + kPadding > kAtlasWidth) {
            penX = kPadding;
            penY += shelfHeight + kPadding;
            shelfHeight = 0;
        }
        while (penY + h + kPadding > atlas.height) {
            if (atlas.height >= kMaxAtlasHeight) return false;
            grow();
        }
        x = penX;
        y = penY;
        penX += w + kPadding;
        shelfHeight = std::max(shelfHeight, h);
        return true;
    }
};

Font::Font(const std::string& path) : impl_(std::make_unique<Impl>()) {
    if (FT_New_Face(library(), path.c_str(), 0, &impl_->face))
        throw std::runtime_error("cannot open the font file " + path + " (install fonts-dejavu-core)");
    impl_->atlas.format = Texture::Format::WhiteAlpha;
    impl_->atlas.filter = Texture::Filter::Linear;
    impl_->atlas.wrap = Texture::Wrap::Clamp;
    // grow() doubles the height, so the atlas must have one above 0 before the first place().
    impl_->reset(256);
}

Font::~Font() {
    if (impl_->face) FT_Done_Face(impl_->face);
}

Font& Font::regular() {
    static Font f(kRegularPath);
    return f;
}

Font& Font::bold() {
    static Font f(kBoldPath);
    return f;
}

const Texture& Font::atlas() const {
    return impl_->atlas;
}

Font::Metrics Font::metrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    impl_->setSize(pixelSize);
    // FreeType measures in 1/64 pixel: an ascender of 832 is 13 pixels.
    const FT_Size_Metrics& m = impl_->face->size->metrics;
    return {static_cast<float>(m.ascender) / 64.0f, static_cast<float>(m.descender) / 64.0f,
            static_cast<float>(m.height) / 64.0f};
}

// Returns the cached glyph, or renders it, copies its coverage into the atlas and caches it. The
// reference survives later insertions, as unordered_map does not move its elements, but not a
// reset of the atlas.
const Font::Glyph& Font::glyph(char32_t codePoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    // Size 16 with 'A' (0x41) gives 0x1000000041, so each size has its own entry.
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codePoint;
    Impl& im = *impl_;
    if (auto it = im.glyphs.find(key); it != im.glyphs.end()) return it->second;

    im.setSize(pixelSize);
    FT_UInt index = FT_Get_Char_Index(im.face, codePoint);
    // Index 0 means the face lacks the character. The question mark is cached under the code point
    // asked for, so the search is not repeated.
    if (index == 0) index = FT_Get_Char_Index(im.face, U'?');
    Glyph g;
    // If loading fails, the empty glyph is cached as well: nothing to draw and no advance.
    if (FT_Load_Glyph(im.face, index, FT_LOAD_RENDER) == 0) {
        const FT_GlyphSlot slot = im.face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.advance = static_cast<float>(slot->advance.x) / 64.0f;
        g.bearingX = slot->bitmap_left;
        g.bearingY = slot->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.height = static_cast<int>(bm.rows);
        // A space has an advance but no bitmap, so it takes no room in the atlas.
        if (g.width > 0 && g.height > 0) {
            if (!im.place(g.width, g.height, g.x, g.y)) {
                im.reset(256);
                im.place(g.width, g.height, g.x, g.y);
            }
            // Bitmap rows lie pitch bytes apart, which can be more than the glyph's width, while
            // atlas rows lie kAtlasWidth apart.
            for (int row = 0; row < g.height; ++row)
                for (int col = 0; col < g.width; ++col)
                    im.atlas.rgba[static_cast<size_t>(g.y + row) * kAtlasWidth + g.x + col] =
                        bm.buffer[row * bm.pitch + col];
            ++im.atlas.revision;
        }
    }
    return im.glyphs.emplace(key, g).first->second;
}

}  // namespace ws
