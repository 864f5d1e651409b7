// Sprites: procedurally drawn, antialiased white shapes that Image tints.
//
// In files: "sprite:circle" (a shape with its defaults) or {"gen": "rounded", "radius": 16,
// "border": 3, "fill": 0.25}. Shapes: "rounded" (a rounded panel for 9-slicing; `radius` and an
// outline `border` in canvas units, `fill` the inside's opacity when there is an outline), "square",
// "circle", "ring" (`thickness` as a fraction of the radius), and the icons "pause", "play", "home",
// "restart", "crosshair", "gear", "lock", "star", "arrow" (points right), "coin". Icons take a
// `size` in texture pixels (default 128).
#pragma once

#include <memory>

#include "platform/core/codec.h"
#include "platform/core/math.h"

namespace ws {

class Texture;

class Sprite {
  public:
    static constexpr const char* assetKind = "sprite";
    std::shared_ptr<Texture> texture;
    // 9-slice borders in texture pixels: left, bottom, right, top. Zero for shapes that stretch.
    vec4 border{0};
    float pixelsPerUnit = 1;  // texture pixels per canvas unit, for the borders of sliced images
};

// The "sprite" asset loader. An unknown shape or a bad parameter fails through ctx.
std::shared_ptr<Sprite> makeSprite(const Json& spec, ReadContext& ctx);

}  // namespace ws
