// Textures as generators make them: RGBA8 pixels on the CPU side; the renderer uploads them and
// keeps its GPU copy in `gpu`. A cube map holds six faces in the order +X, -X, +Y, -Y, +Z, -Z.
// Texture coordinate v = 0 samples row 0, the top row, as the widgets' atlases expect.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ws {

class Texture {
  public:
    static constexpr const char* assetKind = "texture";
    enum class Kind { Flat, Cube };
    enum class Filter { Nearest, Linear, Mipmapped };
    enum class Wrap { Repeat, Clamp };
    // A pixel of `rgba`: four bytes, or one, the alpha over white (shapes and glyphs), which the
    // device draws as the four bytes it stands for. Flat textures only.
    enum class Format { Rgba, WhiteAlpha };

    Kind kind = Kind::Flat;
    Filter filter = Filter::Mipmapped;
    Wrap wrap = Wrap::Repeat;
    Format format = Format::Rgba;
    int width = 0, height = 0;
    // width * height pixels of `format`, row 0 at the top; for a cube, six faces one after the
    // other. Empty once a device that keeps the only copy has drawn a `drawOnly` texture, and
    // while `fill` waits.
    mutable std::vector<uint8_t> rgba;
    // Makes `rgba` the first time they are read through pixels(): a drawn-only texture that costs
    // something to make, which a run that never draws then never makes.
    mutable std::function<void(std::vector<uint8_t>&)> fill;
    const std::vector<uint8_t>& pixels() const {
        if (fill) {
            const auto make = std::move(fill);
            fill = nullptr;
            make(rgba);
        }
        return rgba;
    }
    // Its pixels never change and nothing but the device reads them (see createGlRenderDevice).
    bool drawOnly = false;
    // Bumped when the pixels change after upload (a font atlas that grows, say).
    uint64_t revision = 0;
    mutable std::shared_ptr<void> gpu;
};

}  // namespace ws
