#include "platform/content/implicit_surface.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace ws::implicit {

float roundCone(const vec3& p, const vec3& a, const vec3& b, float ra, float rb) {
    const vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 1e-12f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t)) - (ra + (rb - ra) * t);
}

float ellipsoid(const vec3& p, const vec3& radii) {
    // The scaled length, brought back to metres by the gradient's length (a good estimate near the
    // surface, which is all the mesher and the blends need).
    const float k0 = glm::length(p / radii);
    const float k1 = glm::length(p / (radii * radii));
    return k1 > 1e-9f ? k0 * (k0 - 1.0f) / k1 : -std::min(radii.x, std::min(radii.y, radii.z));
}

float smoothUnion(float a, float b, float k) {
    if (k <= 0) return std::min(a, b);
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1.0f - h);
}

namespace {
// One empty cube of margin all round, so the surface closes inside the grid.
glm::dvec3 gridSize(const Bounds& box, float cell) {
    return glm::ceil((glm::dvec3(box.size()) + 2.0 * double(cell)) / double(cell)) + 1.0;
}
}  // namespace

double samples(const Bounds& box, float cell) {
    const glm::dvec3 n = gridSize(box, cell);
    return n.x * n.y * n.z;
}

MeshData mesh(const std::function<float(const vec3&)>& field, const Bounds& box, float cell) {
    MeshData m;
    WS_ASSERT(samples(box, cell) <= kMaxSamples, "refuse the surface before meshing it (implicit::samples)");
    const vec3 origin = box.min - vec3(cell);
    const glm::ivec3 n = glm::ivec3(gridSize(box, cell));
    auto at = [&](int i, int j, int k) { return (size_t(k) * n.y + j) * n.x + i; };
    std::vector<float> f(size_t(n.x) * n.y * n.z);
    for (int k = 0; k < n.z; ++k)
        for (int j = 0; j < n.y; ++j)
            for (int i = 0; i < n.x; ++i) f[at(i, j, k)] = field(origin + vec3(i, j, k) * cell);

    // A vertex in each cube the surface passes: the mean of the crossings on its twelve edges.
    std::vector<int32_t> vertexOf(f.size(), -1);
    static const int corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                     {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    static const int edge[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                    {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int k = 0; k + 1 < n.z; ++k)
        for (int j = 0; j + 1 < n.y; ++j)
            for (int i = 0; i + 1 < n.x; ++i) {
                float v[8];
                int inside = 0;
                for (int c = 0; c < 8; ++c) {
                    v[c] = f[at(i + corner[c][0], j + corner[c][1], k + corner[c][2])];
                    inside += v[c] < 0 ? 1 : 0;
                }
                if (inside == 0 || inside == 8) continue;
                vec3 sum(0);
                int crossings = 0;
                for (const auto& e : edge) {
                    const float a = v[e[0]], b = v[e[1]];
                    if ((a < 0) == (b < 0)) continue;
                    const float t = a / (a - b);
                    const vec3 pa(corner[e[0]][0], corner[e[0]][1], corner[e[0]][2]);
                    const vec3 pb(corner[e[1]][0], corner[e[1]][1], corner[e[1]][2]);
                    sum += pa + (pb - pa) * t;
                    ++crossings;
                }
                vertexOf[at(i, j, k)] = int32_t(m.positions.size());
                m.positions.push_back(origin + (vec3(i, j, k) + sum / float(crossings)) * cell);
            }

    // A quad for each grid edge the surface crosses, joining the four cubes around the edge.
    auto quad = [&](int32_t a, int32_t b, int32_t c, int32_t d, const vec3& outward) {
        if (a < 0 || b < 0 || c < 0 || d < 0) return;
        const vec3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
        const bool flip = glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0;
        const uint32_t q[4] = {uint32_t(a), uint32_t(b), uint32_t(c), uint32_t(d)};
        if (flip)
            m.indices.insert(m.indices.end(), {q[0], q[2], q[1], q[0], q[3], q[2]});
        else
            m.indices.insert(m.indices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    };
    for (int k = 1; k + 1 < n.z; ++k)
        for (int j = 1; j + 1 < n.y; ++j)
            for (int i = 1; i + 1 < n.x; ++i) {
                const float here = f[at(i, j, k)];
                const bool in = here < 0;
                if ((f[at(i + 1, j, k)] < 0) != in)
                    quad(vertexOf[at(i, j - 1, k - 1)], vertexOf[at(i, j, k - 1)], vertexOf[at(i, j, k)],
                         vertexOf[at(i, j - 1, k)], vec3(in ? 1 : -1, 0, 0));
                if ((f[at(i, j + 1, k)] < 0) != in)
                    quad(vertexOf[at(i - 1, j, k - 1)], vertexOf[at(i, j, k - 1)], vertexOf[at(i, j, k)],
                         vertexOf[at(i - 1, j, k)], vec3(0, in ? 1 : -1, 0));
                if ((f[at(i, j, k + 1)] < 0) != in)
                    quad(vertexOf[at(i - 1, j - 1, k)], vertexOf[at(i, j - 1, k)], vertexOf[at(i, j, k)],
                         vertexOf[at(i - 1, j, k)], vec3(0, 0, in ? 1 : -1));
            }

    const float h = cell * 0.5f;
    m.normals.reserve(m.positions.size());
    for (const vec3& p : m.positions) {
        const vec3 g(field(p + vec3(h, 0, 0)) - field(p - vec3(h, 0, 0)),
                     field(p + vec3(0, h, 0)) - field(p - vec3(0, h, 0)),
                     field(p + vec3(0, 0, h)) - field(p - vec3(0, 0, h)));
        const float l = glm::length(g);
        m.normals.push_back(l > 1e-12f ? g / l : vec3(0, 1, 0));
    }
    return m;
}

}  // namespace ws::implicit
