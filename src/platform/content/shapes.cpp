/*
 * Appends simple solids to a MeshData as raw vertices and indices. Each shape transforms its
 * points, adds them through vertex, and passes the returned indices to triangle with an outward
 * direction, so the winding comes out right even under a mirroring transform. Positions, uvs and
 * colours grow in step, one entry each per vertex. bindRange works on what was appended since a
 * vertex count the caller noted beforehand, and hashMesh reads the arrays as they stand.
 */
#include "platform/content/shapes.h"

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

namespace ws::shapes {

namespace {
constexpr float kPi = 3.14159265358979f;

vec2 inRect(const vec4& r, float u, float v) {
    return {r.x + (r.z - r.x) * u, r.y + (r.w - r.y) * v};
}
vec3 apply(const mat4& t, const vec3& p) {
    return vec3(t * vec4(p, 1.0f));
}
}  // namespace

uint32_t vertex(MeshData& m, const vec3& p, const vec2& uv, const vec4& colour) {
    m.positions.push_back(p);
    m.uvs.push_back(uv);
    m.colours.push_back(packColour(colour));
    return static_cast<uint32_t>(m.positions.size() - 1);
}

void triangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c, const vec3& outward) {
    const vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // Swapping two corners reverses the winding. A triangle without area has a zero normal and
    // keeps the order it was given.
    if (glm::dot(n, outward) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

void box(MeshData& m, const mat4& t, const vec3& size, const vec4& colour, const vec4& uvRect) {
    const vec3 h = size * 0.5f;
    const vec3 centre = apply(t, vec3(0));
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            vec3 n(0);
            n[axis] = static_cast<float>(sign);
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            uint32_t idx[4];
            for (int k = 0; k < 4; ++k) {
                // Corners run around the edge: (-,-), (+,-), (+,+), (-,+). The two triangles below
                // rely on this order to split the face along the diagonal from 0 to 2.
                const float su = (k == 1 || k == 2) ? 1.0f : -1.0f, sv = (k >= 2) ? 1.0f : -1.0f;
                vec3 p = n * h;
                p[ua] = su * h[ua];
                p[va] = sv * h[va];
                idx[k] = vertex(m, apply(t, p), inRect(uvRect, su * 0.5f + 0.5f, sv * 0.5f + 0.5f), colour);
            }
            // Subtracting the transformed centre cancels the translation and leaves the direction
            // to the face after rotation, scale or mirroring.
            const vec3 out = apply(t, n * h) - centre;
            triangle(m, idx[0], idx[1], idx[2], out);
            triangle(m, idx[0], idx[2], idx[3], out);
        }
}

void tube(MeshData& m, const mat4& t, const std::vector<vec3>& pts, const std::vector<float>& radii,
          int segments, const vec4& colour, const vec4& uvRect) {
    const size_t n = pts.size();
    // Directions need at least two points, and each ring needs its radius; other input adds
    // nothing. Neighbouring points must differ, since a zero-length step cannot be normalised.
    if (n < 2 || radii.size() != n) return;
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    // A frame carried along the path so the rings do not twist.
    vec3 dir0 = glm::normalize(pts[1] - pts[0]);
    // A path close to vertical is nearly parallel to kUp, and their cross product would shrink
    // towards zero, so kRight takes over from 0.9.
    vec3 side = std::abs(dir0.y) < 0.9f ? glm::normalize(glm::cross(dir0, kUp))
                                        : glm::normalize(glm::cross(dir0, kRight));
    std::vector<vec3> centres(n);
    for (size_t i = 0; i < n; ++i) {
        const vec3 d = glm::normalize(i + 1 < n ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1]);
        // An inner point takes the average of its two segment directions, so at a right-angled
        // bend the ring sits at 45 degrees to both.
        const vec3 dir =
            i > 0 && i + 1 < n
                ? glm::normalize(glm::normalize(pts[i + 1] - pts[i]) + glm::normalize(pts[i] - pts[i - 1]))
                : d;
        // Removing the part of side that lies along the new direction keeps it perpendicular while
        // changing it as little as possible from the previous ring.
        side = glm::normalize(side - dir * glm::dot(side, dir));
        const vec3 up = glm::cross(dir, side);
        centres[i] = apply(t, pts[i]);
        // The first vertex of a ring is repeated at its end so that u can reach 1 at the seam: 8
        // segments make 9 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const vec3 p = pts[i] + (side * std::cos(a) + up * std::sin(a)) * radii[i];
            vertex(m, apply(t, p),
                   inRect(uvRect, static_cast<float>(s) / segments, static_cast<float>(i) / (n - 1)), colour);
        }
    }
    const uint32_t ring = static_cast<uint32_t>(segments + 1);
    for (uint32_t i = 0; i + 1 < n; ++i)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // Corners a and b lie on ring i, c and d on the next. With base 0 and 8 segments, i =
            // 1 and s = 2 give a = 11, b = 12, c = 20, d = 21.
            const uint32_t a = base + i * ring + s, b = a + 1, c = a + ring, d = c + 1;
            const vec3 mid = (centres[i] + centres[i + 1]) * 0.5f;
            const vec3 out = (m.positions[a] + m.positions[d]) * 0.5f - mid;
            triangle(m, a, b, d, out);
            triangle(m, a, d, c, out);
        }
    // Caps: a centre vertex each end and a ring of their own, so that smoothed normals keep a hard
    // edge there instead of bending the side down into the cap (a cone's lower half facing the
    // ground).
    for (int end = 0; end < 2; ++end) {
        const size_t i = end == 0 ? 0 : n - 1;
        // A ring of radius 0 has already closed to a point, so there is no opening to cap.
        if (radii[i] <= 0) continue;
        const vec3 out = end == 0 ? centres[0] - centres[1] : centres[n - 1] - centres[n - 2];
        const uint32_t c = vertex(m, centres[i], inRect(uvRect, 0.5f, end == 0 ? 0.0f : 1.0f), colour);
        const uint32_t first = static_cast<uint32_t>(m.positions.size());
        for (uint32_t s = 0; s <= static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = base + static_cast<uint32_t>(i) * ring + s;
            const vec3 p = m.positions[a];  // copied: the vertex grows the arrays
            const vec2 uv = m.uvs[a];
            vertex(m, p, uv, colour);
        }
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
            triangle(m, c, first + s, first + s + 1, out);
    }
}

void cylinder(MeshData& m, const mat4& t, float r0, float r1, float height, int segments, const vec4& colour,
              const vec4& uvRect) {
    tube(m, t, {vec3(0), vec3(0, height, 0)}, {r0, r1}, segments, colour, uvRect);
}

void ellipsoid(MeshData& m, const mat4& t, const vec3& r, int segments, int rings, const vec4& colour,
               const vec4& uvRect) {
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    const vec3 centre = apply(t, vec3(0));
    // Rings climb from the bottom pole (phi = 0, y = -r.y) to the top one, and v rises with them.
    for (int i = 0; i <= rings; ++i) {
        const float v = static_cast<float>(i) / rings, phi = kPi * v;
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / segments, th = 2.0f * kPi * u;
            const vec3 p(std::sin(phi) * std::cos(th) * r.x, -std::cos(phi) * r.y,
                         std::sin(phi) * std::sin(th) * r.z);
            vertex(m, apply(t, p), inRect(uvRect, u, v), colour);
        }
    }
    const uint32_t ring = static_cast<uint32_t>(segments + 1);
    for (uint32_t i = 0; i < static_cast<uint32_t>(rings); ++i)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = base + i * ring + s, b = a + 1, c = a + ring, d = c + 1;
            const vec3 out =
                (m.positions[a] + m.positions[b] + m.positions[c] + m.positions[d]) * 0.25f - centre;
            // All vertices of a pole ring coincide, so the triangle with two corners there has no
            // area and is left out. With 8 segments and 6 rings, 96 triangles become 80.
            if (i > 0) triangle(m, a, b, d, out);
            if (i + 1 < static_cast<uint32_t>(rings)) triangle(m, a, d, c, out);
        }
}

void doubleQuad(MeshData& m, const vec3& a, const vec3& b, const vec3& c, const vec3& d, const vec4& colour,
                const vec4& uvRect) {
    const vec3 n = glm::cross(b - a, c - a);
    // Each side has its own four vertices; if both shared them, normals averaged over the
    // adjoining faces would cancel out.
    for (int side = 0; side < 2; ++side) {
        const uint32_t i0 = vertex(m, a, inRect(uvRect, 0, 0), colour),
                       i1 = vertex(m, b, inRect(uvRect, 1, 0), colour);
        const uint32_t i2 = vertex(m, c, inRect(uvRect, 1, 1), colour),
                       i3 = vertex(m, d, inRect(uvRect, 0, 1), colour);
        const vec3 out = side == 0 ? n : -n;
        triangle(m, i0, i1, i2, out);
        triangle(m, i0, i2, i3, out);
    }
}

mat4 place(const vec3& position, float yawDegrees, const vec3& scale) {
    // The calls read in reverse for a point: it is scaled in the object's own axes, then turned,
    // then moved.
    mat4 t = glm::translate(mat4(1.0f), position);
    t = glm::rotate(t, glm::radians(yawDegrees), kUp);
    return glm::scale(t, scale);
}

void bindRange(MeshData& m, size_t first, int bone) {
    // Vertices before first that have no binding yet go to bone 0 at full weight, and any bindings
    // from first on are cut off to be rewritten. Successive ranges must therefore be bound in
    // ascending order, with first no larger than the vertex count. The bone index has to fit in 8
    // bits.
    m.boneIndices.resize(first, glm::u8vec4(0));
    m.boneWeights.resize(first, vec4(1, 0, 0, 0));
    m.boneIndices.resize(m.positions.size(), glm::u8vec4(static_cast<uint8_t>(bone), 0, 0, 0));
    m.boneWeights.resize(m.positions.size(), vec4(1, 0, 0, 0));
}

uint64_t hashMesh(const MeshData& m) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the raw bytes
    // Floats count by their bit patterns, so 0.0 and -0.0 hash differently, and the order of the
    // feeds below is part of the result.
    auto feed = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    feed(m.positions.data(), m.positions.size() * sizeof(vec3));
    feed(m.uvs.data(), m.uvs.size() * sizeof(vec2));
    feed(m.colours.data(), m.colours.size() * sizeof(glm::u8vec4));
    feed(m.boneIndices.data(), m.boneIndices.size() * sizeof(glm::u8vec4));
    feed(m.boneWeights.data(), m.boneWeights.size() * sizeof(vec4));
    feed(m.indices.data(), m.indices.size() * sizeof(uint32_t));
    return h;
}

}  // namespace ws::shapes
