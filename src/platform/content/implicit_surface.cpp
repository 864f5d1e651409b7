#include "platform/content/implicit_surface.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/parallel.h"

#include "platform/core/log.h"

namespace ws::implicit {

namespace {

// How much faster than one metre a metre the fields of this file may change. A true distance
// changes by at most 1; the ellipsoid's estimate and the cones' taper a little more, and the
// margin above that is cheap.
constexpr float kSteepness = 2.0f;

// The field at every point of an n.x * n.y * n.z grid, exact wherever the surface can pass through
// a cube with that point as a corner. Blocks of the grid are split in eight until they are single
// cubes; a block whose corners are far enough from the surface to keep every point inside on their
// side is filled with a bound of the right sign instead of being sampled. Only the sign of such a
// point is ever read: every cube touching it lies on one side of the surface, so the mesh is the
// one every point sampled would give.
//
// The first blocks share out over several threads. Neighbours share the points of their common
// face: a point is one atomic word (value and state), written exact by whoever samples it, or a
// bound only where nothing is written yet. Which a shared point ends up as depends on timing; the
// mesh does not, by the rule above.
std::vector<float> sample(const std::function<float(const vec3&)>& field, const vec3& origin, float cell,
                          const glm::ivec3& n) {
    enum : uint32_t { kUnknown = 0, kExact = 1, kBound = 2 };
    auto pack = [](float v, uint32_t state) { return uint64_t(std::bit_cast<uint32_t>(v)) << 32 | state; };
    auto value = [](uint64_t w) { return std::bit_cast<float>(uint32_t(w >> 32)); };
    const size_t count = size_t(n.x) * n.y * n.z;
    std::vector<std::atomic<uint64_t>> grid(count);
    for (auto& w : grid) w.store(kUnknown, std::memory_order_relaxed);
    auto at = [&](int i, int j, int k) { return (size_t(k) * n.y + j) * n.x + i; };
    // A bound on |field| this far above zero keeps every cube touching the point on one side.
    const float safe = kSteepness * std::sqrt(3.0f) * cell;
    auto exact = [&](int i, int j, int k) -> float {
        std::atomic<uint64_t>& w = grid[at(i, j, k)];
        const uint64_t now = w.load(std::memory_order_relaxed);
        if (now != kUnknown) return value(now);
        const float v = field(origin + vec3(i, j, k) * cell);
        w.store(pack(v, kExact), std::memory_order_relaxed);
        return v;
    };
    struct Block {
        glm::ivec3 lo, hi;
    };
    auto block = [&](const Block& top) {
        std::vector<Block> todo = {top};
        while (!todo.empty()) {
            const Block b = todo.back();
            todo.pop_back();
            const glm::ivec3 size = b.hi - b.lo;
            // The corners, and the least any point of the block can be from the surface by them.
            float least = 1e30f;
            int inside = 0;
            for (int c = 0; c < 8; ++c) {
                const float v =
                    exact(c & 1 ? b.hi.x : b.lo.x, c & 2 ? b.hi.y : b.lo.y, c & 4 ? b.hi.z : b.lo.z);
                least = std::min(least, std::abs(v));
                inside += v < 0 ? 1 : 0;
            }
            if (size.x <= 1 && size.y <= 1 && size.z <= 1) continue;
            const float reach = kSteepness * glm::length(vec3(size)) * 0.5f * cell;
            if ((inside == 0 || inside == 8) && least - reach > safe) {
                const uint64_t bound = pack((inside == 8 ? -1.0f : 1.0f) * (least - reach), kBound);
                for (int k = b.lo.z; k <= b.hi.z; ++k)
                    for (int j = b.lo.y; j <= b.hi.y; ++j)
                        for (int i = b.lo.x; i <= b.hi.x; ++i) {
                            uint64_t unknown = kUnknown;
                            grid[at(i, j, k)].compare_exchange_strong(unknown, bound,
                                                                      std::memory_order_relaxed);
                        }
                continue;
            }
            // Split in two along every axis longer than one cube.
            const glm::ivec3 mid = b.lo + size / 2;
            for (int c = 0; c < 8; ++c) {
                Block child = b;
                bool used = true;
                for (int a = 0; a < 3; ++a) {
                    const bool upper = (c >> a & 1) != 0;
                    if (size[a] <= 1)
                        used = used && !upper;
                    else if (upper)
                        child.lo[a] = mid[a];
                    else
                        child.hi[a] = mid[a];
                }
                if (used) todo.push_back(child);
            }
        }
    };
    constexpr int kTop = 8;
    std::vector<Block> tops;
    for (int k = 0; k + 1 < n.z; k += kTop)
        for (int j = 0; j + 1 < n.y; j += kTop)
            for (int i = 0; i + 1 < n.x; i += kTop)
                tops.push_back({{i, j, k}, glm::min(glm::ivec3(i, j, k) + kTop, n - 1)});
    parallelFor(tops.size(), contentThreads(), [&](size_t b) { block(tops[b]); });
    std::vector<float> f(count);
    for (size_t x = 0; x < count; ++x) f[x] = value(grid[x].load(std::memory_order_relaxed));
    return f;
}

}  // namespace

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
    const std::vector<float> f = sample(field, origin, cell, n);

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
    m.normals.resize(m.positions.size());
    constexpr size_t kChunk = 512;
    parallelFor((m.positions.size() + kChunk - 1) / kChunk, contentThreads(), [&](size_t c) {
        for (size_t v = c * kChunk; v < std::min(m.positions.size(), (c + 1) * kChunk); ++v) {
            const vec3& p = m.positions[v];
            const vec3 g(field(p + vec3(h, 0, 0)) - field(p - vec3(h, 0, 0)),
                         field(p + vec3(0, h, 0)) - field(p - vec3(0, h, 0)),
                         field(p + vec3(0, 0, h)) - field(p - vec3(0, 0, h)));
            const float l = glm::length(g);
            m.normals[v] = l > 1e-12f ? g / l : vec3(0, 1, 0);
        }
    });
    return m;
}

}  // namespace ws::implicit
