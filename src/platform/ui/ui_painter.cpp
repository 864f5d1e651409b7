/*
 * Collects widget shapes as shared vertices, triangle indices and draw commands. A quad is passed
 * on as a four-vertex fan, and a fan either extends the last command or opens a new one, so
 * painting order is preserved.
 */
#include "platform/ui/ui_painter.h"

namespace ws {

DrawCommand2D& UiPainter::command(const Texture* texture, bool alphaOnly) {
    if (!list_.commands.empty()) {
        DrawCommand2D& last = list_.commands.back();
        // The last command can only grow if its indices end where the list ends, as a command
        // covers one unbroken range.
        if (last.texture == texture && last.alphaOnlyTexture == alphaOnly &&
            last.firstIndex + last.indexCount == list_.indices.size())
            return last;
    }
    DrawCommand2D c;
    c.texture = texture;
    c.alphaOnlyTexture = alphaOnly;
    c.firstIndex = static_cast<uint32_t>(list_.indices.size());
    list_.commands.push_back(c);
    return list_.commands.back();
}

void UiPainter::quad(const Texture* texture, vec2 p0, vec2 p1, vec2 uv0, vec2 uv1, const vec4& colour,
                     bool alphaOnly) {
    if (p1.x <= p0.x || p1.y <= p0.y || colour.a <= 0) return;
    const Vertex2D v[4] = {{p0, uv0, colour},
                           {{p1.x, p0.y}, {uv1.x, uv0.y}, colour},
                           {p1, uv1, colour},
                           {{p0.x, p1.y}, {uv0.x, uv1.y}, colour}};
    fan(texture, v, alphaOnly);
}

void UiPainter::fan(const Texture* texture, std::span<const Vertex2D> vertices, bool alphaOnly) {
    if (vertices.size() < 3) return;
    // Must come before the indices are added, since a new command starts at the current end of the
    // list.
    DrawCommand2D& c = command(texture, alphaOnly);
    const auto base = static_cast<uint32_t>(list_.vertices.size());
    list_.vertices.insert(list_.vertices.end(), vertices.begin(), vertices.end());
    // Four vertices give the triangles 0, 1, 2 and 0, 2, 3, offset by `base`.
    for (uint32_t i = 1; i + 1 < vertices.size(); ++i) {
        list_.indices.push_back(base);
        list_.indices.push_back(base + i);
        list_.indices.push_back(base + i + 1);
    }
    // Counting from the command's start includes merged shapes: a second quad takes it from 6 to
    // 12.
    c.indexCount = static_cast<uint32_t>(list_.indices.size()) - c.firstIndex;
}

}  // namespace ws
