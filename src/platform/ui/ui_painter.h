// Appends widget triangles to a DrawList2D, merging consecutive ones that share a texture.
#pragma once

#include <span>

#include "platform/core/math.h"
#include "platform/render/draw_list_2d.h"

namespace ws {

class UiPainter {
  public:
    explicit UiPainter(DrawList2D& list) : list_(list) {}

    // An axis-aligned quad; p0 top-left and p1 bottom-right in pixels, uv likewise.
    void quad(const Texture* texture, vec2 p0, vec2 p1, vec2 uv0, vec2 uv1, const vec4& colour,
              bool alphaOnly = false);
    // A convex polygon drawn as a fan from its first vertex.
    void fan(const Texture* texture, std::span<const Vertex2D> vertices, bool alphaOnly = false);

  private:
    DrawCommand2D& command(const Texture* texture, bool alphaOnly);
    DrawList2D& list_;
};

}  // namespace ws
