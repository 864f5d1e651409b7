// Screen-space triangles that the widget layer builds each frame and the renderer draws on top of
// the 3D view, in order. Positions are in pixels from the top-left corner of the window.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace ws {

class Texture;

struct Vertex2D {
    vec2 position;  // pixels, y down
    vec2 uv;
    vec4 colour;  // multiplied with the texture (a null texture is white)
};

struct DrawCommand2D {
    const Texture* texture = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool alphaOnlyTexture = false;  // glyph atlases: the texture's alpha masks the colour
    // Scissor in pixels; width 0 means none.
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

struct DrawList2D {
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand2D> commands;
    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace ws
