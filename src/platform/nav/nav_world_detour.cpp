// The Recast/Detour backend of navigation.
//
// [SECTION] gathering the scene's static geometry
// [SECTION] building one tile
// [SECTION] the navmesh cache
// [SECTION] the navmesh and the crowd
// [SECTION] agents
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "platform/core/file_cache.h"
#include "platform/core/log.h"
#include "platform/core/mesh.h"
#include "platform/core/parallel.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_bounds.h"
#include "platform/nav/nav_world.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"

namespace ws {

namespace {

constexpr int kMaxAgents = 512;
constexpr unsigned short kWalkableFlag = 1;
constexpr int kMaxVertsPerPoly = 6;
// Open ground is cut into squares this many cells wide (16 m at half-metre cells), alternately of
// two walkable areas, so that no polygon grows wider: the detail pass that lays a polygon on the
// ground costs about the cube of its width (a bare 64 m tile took 60 ms, and still strayed from
// the ground where it ran out of vertices), and a tile of small polygons follows hills as closely
// for a fraction of that.
constexpr int kBlockCells = 32;
constexpr unsigned char kBlockArea = RC_WALKABLE_AREA - 1;

bool isZero(const float* v) {
    return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f;
}

// The same three floats, to the bit.
bool same(const float* a, const float* b) {
    return std::memcmp(a, b, 3 * sizeof(float)) == 0;
}

// [SECTION] gathering the scene's static geometry

struct Solid {
    vec3 min, max;     // world bounds
    int first, count;  // triangles in Geometry::tris
};

struct HeightGrid {
    vec3 origin;
    float spacing;
    int resolution;
    std::vector<float> heights;
};

// A NavBounds' disc, across the ground.
struct Disc {
    float x, z, radius;
};

// Triangles in world space, with bounds per collider so a tile reads only what touches it.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<Solid> solids;
    std::vector<HeightGrid> grids;
    std::vector<Disc> discs;  // where agents may go; none: everywhere
    vec3 min{1e30f}, max{-1e30f};

    bool within(float x, float z) const {
        if (discs.empty()) return true;
        for (const Disc& d : discs)
            if ((x - d.x) * (x - d.x) + (z - d.z) * (z - d.z) <= d.radius * d.radius) return true;
        return false;
    }
    // Whether the box's ground plan meets a disc.
    bool touches(const vec3& lo, const vec3& hi) const {
        if (discs.empty()) return true;
        for (const Disc& d : discs) {
            const float x = std::clamp(d.x, lo.x, hi.x) - d.x, z = std::clamp(d.z, lo.z, hi.z) - d.z;
            if (x * x + z * z <= d.radius * d.radius) return true;
        }
        return false;
    }

    void grow(const vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    int vertex(const vec3& p) {
        verts.insert(verts.end(), {p.x, p.y, p.z});
        return int(verts.size() / 3 - 1);
    }
    void addSolid(const std::vector<vec3>& pts, const std::vector<uint32_t>& idx) {
        Solid s{vec3(1e30f), vec3(-1e30f), int(tris.size() / 3), int(idx.size() / 3)};
        const int base = int(verts.size() / 3);
        for (const vec3& p : pts) {
            vertex(p);
            s.min = glm::min(s.min, p);
            s.max = glm::max(s.max, p);
            grow(p);
        }
        for (uint32_t i : idx) tris.push_back(base + int(i));
        solids.push_back(s);
    }
    // A box as 12 triangles, wound so that each faces outwards (Recast reads the top as floor).
    void addBox(const mat4& m, const vec3& centre, const vec3& half) {
        std::vector<vec3> c;
        for (int i = 0; i < 8; ++i)
            c.push_back(
                vec3(m * vec4(centre + half * vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1), 1)));
        static const uint32_t faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        const vec3 mid = vec3(m * vec4(centre, 1));
        std::vector<uint32_t> idx;
        for (auto& f : faces)
            for (int half2 = 0; half2 < 2; ++half2) {
                uint32_t a = f[0], b = f[1 + half2], d = f[2 + half2];
                const vec3 n = glm::cross(c[b] - c[a], c[d] - c[a]);
                if (glm::dot(n, (c[a] + c[b] + c[d]) / 3.0f - mid) < 0) std::swap(b, d);
                idx.insert(idx.end(), {a, b, d});
            }
        addSolid(c, idx);
    }
};

bool activeBeforeLive(const SceneObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (!t->object().activeSelf()) return false;
    return true;
}

// The static solids of the scene, or of the objects under `under` alone.
Geometry gather(Scene& scene, const Transform* under = nullptr) {
    Geometry g;
    for (SceneObject* o : scene.allObjects()) {
        if (!activeBeforeLive(*o)) continue;
        for (NavBounds* b : o->getComponents<NavBounds>()) {
            const vec3 at = o->transform().position();
            if (b->enabled()) g.discs.push_back({at.x, at.z, std::max(b->radius, 0.0f)});
        }
        if (o->getComponent<RigidBody>()) continue;
        if (under && &o->transform() != under && !o->transform().isChildOf(*under)) continue;
        const mat4 m = o->transform().localToWorld();
        for (Collider* c : o->getComponents<Collider>()) {
            if (c->isTrigger || !c->enabled()) continue;
            if (auto* b = dynamic_cast<BoxCollider*>(c)) {
                g.addBox(m, c->centre, glm::abs(b->size) * 0.5f);
            } else if (auto* s = dynamic_cast<SphereCollider*>(c)) {
                g.addBox(m, c->centre, vec3(s->radius));
            } else if (auto* k = dynamic_cast<CapsuleCollider*>(c)) {
                vec3 half(k->radius);
                half[std::clamp(k->direction, 0, 2)] = std::max(k->height * 0.5f, k->radius);
                g.addBox(m, c->centre, half);
            } else if (auto* mc = dynamic_cast<MeshCollider*>(c)) {
                if (!mc->mesh || mc->mesh->drawOnly) continue;  // the physics reports a drawn-only mesh
                const MeshData& d = mc->mesh->data;
                if (std::any_of(d.indices.begin(), d.indices.end(),
                                [&](uint32_t i) { return i >= d.positions.size(); }))
                    continue;  // the physics reports this mesh
                std::vector<vec3> pts;
                for (const vec3& p : d.positions) pts.push_back(vec3(m * vec4(p, 1)));
                g.addSolid(pts,
                           std::vector<uint32_t>(d.indices.begin(), d.indices.end() - d.indices.size() % 3));
            } else if (auto* t = dynamic_cast<TerrainCollider*>(c)) {
                const size_t n = size_t(std::max(t->resolution, 0));
                if (t->resolution < 2 || t->size <= 0 || t->heights.size() != n * n) continue;
                HeightGrid h{o->transform().position(), t->spacing(), t->resolution, t->heights};
                const auto [lo, hi] = std::minmax_element(h.heights.begin(), h.heights.end());
                g.grow(h.origin + vec3(0, *lo, 0));
                g.grow(h.origin + vec3(t->size, *hi, t->size));
                g.grids.push_back(std::move(h));
            }
        }
    }
    if (!g.discs.empty()) {
        // The tiles cover the discs, not the ground beyond them.
        vec2 lo(1e30f), hi(-1e30f);
        for (const Disc& d : g.discs) {
            lo = glm::min(lo, vec2(d.x, d.z) - d.radius);
            hi = glm::max(hi, vec2(d.x, d.z) + d.radius);
        }
        g.min.x = std::max(g.min.x, lo.x);
        g.min.z = std::max(g.min.z, lo.y);
        g.max.x = std::min(g.max.x, hi.x);
        g.max.z = std::min(g.max.z, hi.y);
    }
    return g;
}

// [SECTION] building one tile

struct TileInput {
    int tx, ty;
    float bmin[3], bmax[3];
};

struct TileOutput {
    unsigned char* data = nullptr;
    int size = 0;
};

struct TileBuilder {
    const Geometry& g;
    rcConfig base;

    // Whether agents may stand in voxel column (x, z) of a field: its centre is within the bounds.
    template <class Field>
    bool open(const Field& f, int x, int z) const {
        return g.within(f.bmin[0] + (float(x) + 0.5f) * f.cs, f.bmin[2] + (float(z) + 0.5f) * f.cs);
    }

    // Puts a height field straight into the voxel columns it covers: one span per column, from the
    // lowest to the highest point of the surface over it, which is what rasterising its triangles
    // gives at a fraction of the cost. Where a column touches ground too steep to walk, the
    // triangles around it go to `verts`/`tris` instead, so Recast merges their walkable flags.
    bool rasterizeGrid(rcContext& ctx, const HeightGrid& h, rcHeightfield& hf, std::vector<float>& verts,
                       std::vector<int>& tris, bool& spansAdded) const {
        const int n = h.resolution;
        const float sp = h.spacing, last = float(n - 1);
        auto height = [&](int i, int j) { return h.heights[size_t(j) * size_t(n) + size_t(i)]; };
        // The surface at grid coordinates (u, v), split along the physics' diagonal.
        auto at = [&](float u, float v) {
            const int i = std::clamp(int(u), 0, n - 2), j = std::clamp(int(v), 0, n - 2);
            const float tx = u - float(i), tz = v - float(j);
            if (tx + tz <= 1)
                return height(i, j) + (height(i + 1, j) - height(i, j)) * tx +
                       (height(i, j + 1) - height(i, j)) * tz;
            return height(i + 1, j + 1) + (height(i, j + 1) - height(i + 1, j + 1)) * (1 - tx) +
                   (height(i + 1, j) - height(i + 1, j + 1)) * (1 - tz);
        };
        // Grid squares under the tile, and which of them hold a triangle too steep to walk.
        const int i0 = std::clamp(int(std::floor((hf.bmin[0] - h.origin.x) / sp)), 0, n - 2);
        const int i1 = std::clamp(int(std::floor((hf.bmax[0] - h.origin.x) / sp)), 0, n - 2);
        const int j0 = std::clamp(int(std::floor((hf.bmin[2] - h.origin.z) / sp)), 0, n - 2);
        const int j1 = std::clamp(int(std::floor((hf.bmax[2] - h.origin.z) / sp)), 0, n - 2);
        const int sw = i1 - i0 + 1;
        const float walkableY = std::cos(glm::radians(base.walkableSlopeAngle));
        auto upY = [&](float dx, float dz) { return sp / std::sqrt(sp * sp + dx * dx + dz * dz); };
        std::vector<unsigned char> steep(size_t(sw) * size_t(j1 - j0 + 1)), viaTriangles(steep.size());
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                steep[size_t(j - j0) * size_t(sw) + size_t(i - i0)] =
                    !(upY(height(i + 1, j) - height(i, j), height(i, j + 1) - height(i, j)) > walkableY) ||
                    !(upY(height(i + 1, j + 1) - height(i, j + 1), height(i + 1, j + 1) - height(i + 1, j)) >
                      walkableY);

        const float by = hf.bmax[1] - hf.bmin[1], ich = 1.0f / hf.ch;
        // Column edges in grid coordinates, held to the grid, and the surface at the corners of
        // the columns along the near and far edge of a row: each corner is shared by four columns.
        std::vector<float> us(size_t(hf.width) + 1), nearEdge(us.size()), farEdge(us.size());
        for (int x = 0; x <= hf.width; ++x)
            us[size_t(x)] = std::clamp((hf.bmin[0] + float(x) * hf.cs - h.origin.x) / sp, 0.0f, last);
        auto vOf = [&](int z) {
            return std::clamp((hf.bmin[2] + float(z) * hf.cs - h.origin.z) / sp, 0.0f, last);
        };
        for (int x = 0; x <= hf.width; ++x) farEdge[size_t(x)] = at(us[size_t(x)], vOf(0));
        for (int z = 0; z < hf.height; ++z) {
            const float v0 = vOf(z), v1 = vOf(z + 1);
            std::swap(nearEdge, farEdge);
            if (v0 < v1)
                for (int x = 0; x <= hf.width; ++x) farEdge[size_t(x)] = at(us[size_t(x)], v1);
            for (int x = 0; x < hf.width && v0 < v1; ++x) {
                const float u0 = us[size_t(x)], u1 = us[size_t(x) + 1];
                if (!(u0 < u1) || !open(hf, x, z)) continue;
                const int a0 = std::clamp(int(u0), i0, i1), a1 = std::clamp(int(std::ceil(u1)) - 1, i0, i1);
                const int b0 = std::clamp(int(v0), j0, j1), b1 = std::clamp(int(std::ceil(v1)) - 1, j0, j1);
                bool rough = false;
                for (int j = b0; j <= b1; ++j)
                    for (int i = a0; i <= a1; ++i)
                        rough |= steep[size_t(j - j0) * size_t(sw) + size_t(i - i0)] != 0;
                if (rough) {
                    for (int j = b0; j <= b1; ++j)
                        for (int i = a0; i <= a1; ++i)
                            viaTriangles[size_t(j - j0) * size_t(sw) + size_t(i - i0)] = 1;
                    continue;
                }
                // A plane-wise surface peaks and dips over a rectangle only at its corners, where
                // grid lines and diagonals cross its sides, and at grid points inside it.
                float lo = std::min(std::min(nearEdge[size_t(x)], nearEdge[size_t(x) + 1]),
                                    std::min(farEdge[size_t(x)], farEdge[size_t(x) + 1]));
                float hi = std::max(std::max(nearEdge[size_t(x)], nearEdge[size_t(x) + 1]),
                                    std::max(farEdge[size_t(x)], farEdge[size_t(x) + 1]));
                auto sample = [&](float u, float v) {
                    const float y = at(u, v);
                    lo = std::min(lo, y);
                    hi = std::max(hi, y);
                };
                for (float i = std::floor(u0) + 1; i < u1; ++i) {
                    sample(i, v0);
                    sample(i, v1);
                    for (float j = std::floor(v0) + 1; j < v1; ++j) sample(i, j);
                }
                for (float j = std::floor(v0) + 1; j < v1; ++j) {
                    sample(u0, j);
                    sample(u1, j);
                }
                for (float k = std::floor(u0 + v0) + 1; k < u1 + v1; ++k) {
                    if (k - v0 > u0 && k - v0 < u1) sample(k - v0, v0);
                    if (k - v1 > u0 && k - v1 < u1) sample(k - v1, v1);
                    if (k - u0 > v0 && k - u0 < v1) sample(u0, k - u0);
                    if (k - u1 > v0 && k - u1 < v1) sample(u1, k - u1);
                }
                // Recast's own snapping of a span to the voxel grid.
                float smin = h.origin.y + lo - hf.bmin[1], smax = h.origin.y + hi - hf.bmin[1];
                if (smax < 0.0f || smin > by) continue;
                smin = std::max(smin, 0.0f);
                smax = std::min(smax, by);
                const int ismin = std::clamp(int(std::floor(smin * ich)), 0, int(RC_SPAN_MAX_HEIGHT));
                const int ismax = std::clamp(int(std::ceil(smax * ich)), ismin + 1, int(RC_SPAN_MAX_HEIGHT));
                if (!rcAddSpan(&ctx, hf, x, z, (unsigned short)ismin, (unsigned short)ismax, RC_WALKABLE_AREA,
                               base.walkableClimb))
                    return false;
                spansAdded = true;
            }
        }

        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                if (!viaTriangles[size_t(j - j0) * size_t(sw) + size_t(i - i0)]) continue;
                const int a = int(verts.size() / 3);
                for (int k = 0; k < 4; ++k) {
                    const int x = i + (k & 1), z = j + (k >> 1);
                    verts.insert(verts.end(), {h.origin.x + float(x) * sp, h.origin.y + height(x, z),
                                               h.origin.z + float(z) * sp});
                }
                // The physics' diagonal; both triangles face up for Recast.
                tris.insert(tris.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
            }
        return true;
    }

    // Keeps agents `radius` cells from walls and drops. Recast measures every span's distance to
    // the nearest edge in two sweeps over the field; one cell (our half-metre agents on half-metre
    // cells) is only the spans at an edge, which one pass finds: Recast's own result, at a third
    // of the cost.
    static bool erode(rcContext& ctx, int radius, rcCompactHeightfield& chf) {
        if (radius != 1) return rcErodeWalkableArea(&ctx, radius, chf);
        std::vector<unsigned char> edge(size_t(chf.spanCount));
        for (int z = 0; z < chf.height; ++z)
            for (int x = 0; x < chf.width; ++x) {
                const rcCompactCell& c = chf.cells[size_t(x) + size_t(z) * size_t(chf.width)];
                for (unsigned i = c.index, end = c.index + unsigned(c.count); i < end; ++i) {
                    if (chf.areas[i] == RC_NULL_AREA) continue;
                    const rcCompactSpan& s = chf.spans[i];
                    for (int dir = 0; dir < 4 && !edge[i]; ++dir) {
                        const int con = rcGetCon(s, dir);
                        if (con == RC_NOT_CONNECTED) {
                            edge[i] = 1;
                            continue;
                        }
                        const int nx = x + rcGetDirOffsetX(dir), nz = z + rcGetDirOffsetY(dir);
                        const size_t n =
                            chf.cells[size_t(nx) + size_t(nz) * size_t(chf.width)].index + size_t(con);
                        edge[i] = chf.areas[n] == RC_NULL_AREA;
                    }
                }
            }
        for (size_t i = 0; i < edge.size(); ++i)
            if (edge[i]) chf.areas[i] = RC_NULL_AREA;
        return true;
    }

    TileOutput build(const TileInput& in) const {
        rcContext ctx(false);
        rcConfig cfg = base;
        rcVcopy(cfg.bmin, in.bmin);
        rcVcopy(cfg.bmax, in.bmax);
        cfg.bmin[0] -= float(cfg.borderSize) * cfg.cs;
        cfg.bmin[2] -= float(cfg.borderSize) * cfg.cs;
        cfg.bmax[0] += float(cfg.borderSize) * cfg.cs;
        cfg.bmax[2] += float(cfg.borderSize) * cfg.cs;

        rcHeightfield* hf = rcAllocHeightfield();
        rcCompactHeightfield* chf = nullptr;
        rcContourSet* cset = nullptr;
        rcPolyMesh* pm = nullptr;
        rcPolyMeshDetail* dm = nullptr;
        TileOutput out;
        auto cleanup = [&] {
            rcFreeHeightField(hf);
            rcFreeCompactHeightfield(chf);
            rcFreeContourSet(cset);
            rcFreePolyMesh(pm);
            rcFreePolyMeshDetail(dm);
        };
        if (!g.touches({cfg.bmin[0], 0, cfg.bmin[2]}, {cfg.bmax[0], 0, cfg.bmax[2]}) ||
            !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
            return cleanup(), out;

        // What goes through Recast's triangle rasteriser: every solid touching the tile, and the
        // height fields' triangles near ground too steep to walk.
        std::vector<float> verts;
        std::vector<int> tris;
        bool spansAdded = false;
        for (const HeightGrid& h : g.grids)
            if (!rasterizeGrid(ctx, h, *hf, verts, tris, spansAdded)) return cleanup(), out;
        auto overlaps = [&](const vec3& lo, const vec3& hi) {
            return lo.x <= cfg.bmax[0] && hi.x >= cfg.bmin[0] && lo.z <= cfg.bmax[2] && hi.z >= cfg.bmin[2];
        };
        for (const Solid& s : g.solids) {
            if (!overlaps(s.min, s.max) || !g.touches(s.min, s.max)) continue;
            for (int t = s.first; t < s.first + s.count; ++t)
                for (int k = 0; k < 3; ++k) {
                    const int v = g.tris[size_t(t) * 3 + size_t(k)];
                    verts.insert(verts.end(), {g.verts[size_t(v) * 3], g.verts[size_t(v) * 3 + 1],
                                               g.verts[size_t(v) * 3 + 2]});
                    tris.push_back(int(verts.size() / 3 - 1));
                }
        }
        const int nt = int(tris.size() / 3);
        if (nt == 0 && !spansAdded) return cleanup(), out;
        std::vector<unsigned char> areas(size_t(nt), 0);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), int(verts.size() / 3),
                                tris.data(), nt, areas.data());
        if (!rcRasterizeTriangles(&ctx, verts.data(), int(verts.size() / 3), tris.data(), areas.data(), nt,
                                  *hf, cfg.walkableClimb))
            return cleanup(), out;
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
        chf = rcAllocCompactHeightfield();
        if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
            return cleanup(), out;
        rcFreeHeightField(hf);
        hf = nullptr;
        if (!g.discs.empty())  // a solid that reaches out of the bounds stops at their edge
            for (int z = 0; z < chf->height; ++z)
                for (int x = 0; x < chf->width; ++x) {
                    if (open(*chf, x, z)) continue;
                    const rcCompactCell& c = chf->cells[size_t(x) + size_t(z) * size_t(chf->width)];
                    for (unsigned i = c.index, end = c.index + unsigned(c.count); i < end; ++i)
                        chf->areas[i] = RC_NULL_AREA;
                }
        if (!erode(ctx, cfg.walkableRadius, *chf)) return cleanup(), out;
        // The squares are counted from the mesh's corner, so that they run on across tiles.
        auto block = [&](int tile, int cell) {
            return (tile * cfg.tileSize + cell - cfg.borderSize + kBlockCells) / kBlockCells;
        };
        for (int z = 0; z < chf->height; ++z)
            for (int x = 0; x < chf->width; ++x) {
                if (((block(in.tx, x) + block(in.ty, z)) & 1) == 0) continue;
                const rcCompactCell& c = chf->cells[size_t(x) + size_t(z) * size_t(chf->width)];
                for (unsigned i = c.index, end = c.index + unsigned(c.count); i < end; ++i)
                    if (chf->areas[i] == RC_WALKABLE_AREA) chf->areas[i] = kBlockArea;
            }
        // Monotone regions: the quickest, and never with holes. Layer regions take a tile of open
        // ground with trees in it as one region holed by every tree, and merging the polygons of
        // that one outline costs the cube of its corners (seconds for a wooded level).
        if (!rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
            return cleanup(), out;
        cset = rcAllocContourSet();
        if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) ||
            cset->nconts == 0)
            return cleanup(), out;
        pm = rcAllocPolyMesh();
        if (!rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pm) || pm->npolys == 0) return cleanup(), out;
        if (cfg.detailSampleDist > 0) {
            dm = rcAllocPolyMeshDetail();
            if (!rcBuildPolyMeshDetail(&ctx, *pm, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dm))
                return cleanup(), out;
            // Recast lifts the detail heights a cell above the voxel tops that the polygons'
            // corners stand on, and Detour keeps those corners: inside each polygon the surface
            // bulged a cell (20 cm) over its edges and the ground. Taken back down, it meets them.
            for (int i = 0; i < dm->nverts; ++i) dm->verts[size_t(i) * 3 + 1] -= cfg.ch;
        }
        for (int i = 0; i < pm->npolys; ++i) pm->flags[i] = pm->areas[i] != RC_NULL_AREA ? kWalkableFlag : 0;

        dtNavMeshCreateParams p{};
        p.verts = pm->verts;
        p.vertCount = pm->nverts;
        p.polys = pm->polys;
        p.polyAreas = pm->areas;
        p.polyFlags = pm->flags;
        p.polyCount = pm->npolys;
        p.nvp = pm->nvp;
        if (dm) {
            p.detailMeshes = dm->meshes;
            p.detailVerts = dm->verts;
            p.detailVertsCount = dm->nverts;
            p.detailTris = dm->tris;
            p.detailTriCount = dm->ntris;
        }
        p.walkableHeight = float(cfg.walkableHeight) * cfg.ch;
        p.walkableRadius = float(cfg.walkableRadius) * cfg.cs;
        p.walkableClimb = float(cfg.walkableClimb) * cfg.ch;
        p.tileX = in.tx;
        p.tileY = in.ty;
        rcVcopy(p.bmin, pm->bmin);
        rcVcopy(p.bmax, pm->bmax);
        p.cs = cfg.cs;
        p.ch = cfg.ch;
        p.buildBvTree = true;
        if (!dtCreateNavMeshData(&p, &out.data, &out.size)) out = {};
        cleanup();
        return out;
    }
};

// [SECTION] the navmesh cache
//
// Building the navmesh of a hunting ground takes a few hundred milliseconds; reading it back takes
// a few. The tiles are kept in one file per ground, named by a hash of everything the build reads:
// the gathered geometry, the settings and the versions of this builder and of Detour's tile data.
// A ground that changes in any way hashes to another name and is built afresh; a file that does not
// read back whole is built again and overwritten. The tiles are stored exactly as built, so a mesh
// from the cache is the same mesh, tile for tile, and agents walk it exactly as they would a fresh one.

// Bump when the build changes in a way the hashed inputs do not show (a new Recast step, other
// fixed rcConfig values).
constexpr uint32_t kCacheFormat = 2;
// The inputs' hash, with whole vectors.
struct Hash : Hash64 {
    template <class T>
    void values(const std::vector<T>& v) {
        value(v.size());
        bytes(v.data(), v.size() * sizeof(T));
    }
};

uint64_t cacheKey(const Geometry& g, const NavBuildSettings& s) {
    Hash h;
    h.value(kCacheFormat);
    h.value(int(DT_NAVMESH_VERSION));
    for (float f : {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope,
                    s.detailSampleDistance, s.tileSize})
        h.value(f);
    h.values(g.verts);
    h.values(g.tris);
    for (const Solid& x : g.solids) h.value(x);
    for (const Disc& x : g.discs) h.value(x);
    for (const HeightGrid& x : g.grids) {
        h.value(x.origin);
        h.value(x.spacing);
        h.value(x.resolution);
        h.values(x.heights);
    }
    return h.h;
}

// The tiles of `key` from the kept file (records of int32 tile index, int32 size, the tile's bytes),
// in `outputs` (one slot per tile input); false when there are none to be had, leaving `outputs`
// empty.
bool readCache(const std::string& dir, uint64_t key, std::vector<TileOutput>& outputs) {
    const FileCache cache(dir, "navmesh");
    const auto bytes = cache.read(key);
    if (!bytes) return false;
    size_t at = 0;
    bool ok = true;
    while (ok && at < bytes->size()) {
        int32_t index = 0, size = 0;
        ok = bytes->size() - at >= 8;
        if (!ok) break;
        std::memcpy(&index, bytes->data() + at, 4);
        std::memcpy(&size, bytes->data() + at + 4, 4);
        at += 8;
        ok = index >= 0 && size_t(index) < outputs.size() && !outputs[size_t(index)].data && size > 0 &&
             bytes->size() - at >= size_t(size);
        if (!ok) break;
        auto* data = static_cast<unsigned char*>(dtAlloc(size_t(size), DT_ALLOC_PERM));
        std::memcpy(data, bytes->data() + at, size_t(size));
        outputs[size_t(index)] = {data, size};
        at += size_t(size);
    }
    if (!ok) {
        logWarning("nav", "%s does not fit this ground; building the navmesh again", cache.path(key).c_str());
        for (TileOutput& o : outputs) {
            dtFree(o.data);
            o = {};
        }
    }
    return ok;
}

// Keeps the tiles for the next load of the same ground.
void writeCache(const std::string& dir, uint64_t key, const std::vector<TileOutput>& outputs) {
    std::vector<char> records;
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (!outputs[i].data) continue;
        const int32_t index = int32_t(i), size = outputs[i].size;
        const auto* p = reinterpret_cast<const char*>(&index);
        records.insert(records.end(), p, p + 4);
        p = reinterpret_cast<const char*>(&size);
        records.insert(records.end(), p, p + 4);
        records.insert(records.end(), outputs[i].data, outputs[i].data + size);
    }
    FileCache(dir, "navmesh").write(key, records);
}

}  // namespace

// [SECTION] the navmesh and the crowd

struct NavWorld::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    int meshGeneration = 0;
    int tiles = 0;
    // The tile layout of the last build, for rebuilding some of its tiles.
    rcConfig cfg{};
    vec3 origin{0.0f};
    float tileWorld = 0;
    int tilesX = 0, tilesZ = 0;
    double buildMs = 0;
    bool fromCache = false;
    std::vector<Ref<NavAgent>> agents;
    // The last destination put on the mesh, with what it gave: a pack chasing one hunter asks for
    // the same point, frame after frame while he stands.
    struct Lookup {
        vec3 at{0.0f};
        vec3 onMesh{0.0f};
        dtPolyRef ref = 0;
        int mesh = -1;
    } lastDestination;

    // Scratch of lateFrame: the agents standing still this frame, and where every agent of the
    // crowd is, sorted along x.
    struct Resting {
        NavAgent* a;
        dtCrowdAgent* ag;
        bool skipped = false;
        float npos[3]{};
        float pos[3]{};
        dtPolyRef poly = 0;
        int pathCount = 0;
    };
    std::vector<Resting> resting;
    std::vector<vec2> places;
    // The lengths of time owed to the agents that move this frame, and the crowd's agents that sit
    // out an update, with the state they had.
    std::vector<float> owed;
    std::vector<std::pair<dtCrowdAgent*, unsigned char>> aside;

    ~Impl() { release(); }

    // An agent standing still with no other agent within its neighbour range, that stood just so
    // through the last update and came out of it unchanged, would come out of this one unchanged
    // too: no neighbours, no steering, zero velocities, and the same spot of the same polygon for
    // its move over the mesh. It sits the update out (the crowd passes over agents that are not
    // walking) and the others still see it where it stands. A herd at graze is most of a hunting
    // ground's agents, and that move looks up the ground's height under every one of them.
    // Only the resting agents of the update for `owed` seconds take part; `places` is listed first.
    void standAside(float owed) {
        for (Resting& r : resting) {
            if (r.a->owed_ != owed) continue;
            const float range = r.ag->params.collisionQueryRange;
            r.skipped = r.a->settled_ && r.a->settledRange_ == range && alone(r.ag->npos, range);
            if (r.skipped) {
                r.ag->state = DT_CROWDAGENT_STATE_INVALID;
                continue;
            }
            dtVcopy(r.npos, r.ag->npos);
            dtVcopy(r.pos, r.ag->corridor.getPos());
            r.poly = r.ag->corridor.getFirstPoly();
            r.pathCount = r.ag->corridor.getPathCount();
        }
    }

    // After the update: the agents that sat it out walk again; the others that stood still are
    // settled when the update changed nothing of theirs.
    void standBack(float owed) {
        for (Resting& r : resting) {
            if (r.a->owed_ != owed) continue;
            dtCrowdAgent& ag = *r.ag;
            if (r.skipped) {
                ag.state = DT_CROWDAGENT_STATE_WALKING;
                continue;
            }
            r.a->settled_ = ag.state == DT_CROWDAGENT_STATE_WALKING &&
                            ag.targetState == DT_CROWDAGENT_TARGET_NONE && ag.nneis == 0 && isZero(ag.vel) &&
                            r.pathCount == 1 && ag.corridor.getPathCount() == 1 &&
                            ag.corridor.getFirstPoly() == r.poly && same(r.pos, r.npos) &&
                            same(ag.npos, r.npos) && same(ag.corridor.getPos(), r.npos);
            r.a->settledRange_ = ag.params.collisionQueryRange;
        }
    }

    // Where every agent of the crowd is, for alone().
    void listPlaces() {
        places.clear();
        for (int i = 0; i < crowd->getAgentCount(); ++i)
            if (const dtCrowdAgent* g = crowd->getAgent(i); g->active)
                places.emplace_back(g->npos[0], g->npos[2]);
        std::sort(places.begin(), places.end(), [](const vec2& l, const vec2& r) { return l.x < r.x; });
    }

    // No other agent of the crowd within `range` of `at` across (a little wider than the crowd's
    // own neighbour test, which also looks at heights).
    bool alone(const float* at, float range) const {
        const float reach = range * 1.001f + 0.01f;
        auto it = std::lower_bound(places.begin(), places.end(), at[0] - reach,
                                   [](const vec2& p, float x) { return p.x < x; });
        int near = 0;
        for (; it != places.end() && it->x <= at[0] + reach; ++it)
            if (dtSqr(it->x - at[0]) + dtSqr(it->y - at[2]) <= dtSqr(reach) && ++near > 1) return false;
        return true;
    }
    void release() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        crowd = nullptr;
        query = nullptr;
        mesh = nullptr;
    }

    const dtQueryFilter* filter() const { return crowd->getFilter(0); }

    TileInput tileInput(int x, int z, const Geometry& g) const {
        TileInput t{x, z, {}, {}};
        t.bmin[0] = origin.x + float(x) * tileWorld;
        t.bmin[1] = g.min.y - 1;
        t.bmin[2] = origin.z + float(z) * tileWorld;
        t.bmax[0] = t.bmin[0] + tileWorld;
        t.bmax[1] = g.max.y + 1;
        t.bmax[2] = t.bmin[2] + tileWorld;
        return t;
    }

    dtPolyRef nearest(const vec3& p, const vec3& ext, vec3& out) const {
        if (!query) return 0;
        dtPolyRef ref = 0;
        float pt[3];
        if (dtStatusFailed(query->findNearestPoly(&p.x, &ext.x, filter(), &ref, pt)) || !ref) return 0;
        out = vec3(pt[0], pt[1], pt[2]);
        return ref;
    }

    // Where a destination lies on the mesh: the nearest point within 2 m across and 4 m up and down.
    dtPolyRef destinationOnMesh(const vec3& p, vec3& out) {
        Lookup& l = lastDestination;
        if (l.mesh != meshGeneration || l.at != p) {
            l = Lookup{p, vec3(0.0f), 0, meshGeneration};
            l.ref = nearest(p, vec3(2, 4, 2), l.onMesh);
        }
        out = l.onMesh;
        return l.ref;
    }

    // Metres left along the corners the crowd steers by; infinite without a path.
    static float remainingOf(const dtCrowdAgent& ag) {
        if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return std::numeric_limits<float>::infinity();
        float remaining = 0;
        const float* from = ag.npos;
        for (int i = 0; i < ag.ncorners; ++i) {
            remaining += dtVdist(from, &ag.cornerVerts[i * 3]);
            from = &ag.cornerVerts[i * 3];
        }
        if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
            remaining += dtVdist(from, ag.targetPos);
        return remaining;
    }

    static dtCrowdAgentParams paramsOf(const NavAgent& a, bool halted) {
        dtCrowdAgentParams p{};
        p.radius = std::max(a.radius, 0.05f);
        p.height = std::max(a.height, 0.1f);
        p.maxAcceleration = std::max(a.acceleration, 0.0f);
        p.maxSpeed = halted ? 0.0f : std::max(a.speed, 0.0f);
        p.collisionQueryRange = p.radius * 8;
        p.pathOptimizationRange = p.radius * 30;
        p.separationWeight = 2;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.obstacleAvoidanceType = 0;
        p.queryFilterType = 0;
        return p;
    }
};

NavWorld::NavWorld(Scene& scene) : scene_(&scene), impl_(std::make_unique<Impl>()) {}
NavWorld::~NavWorld() = default;

bool NavWorld::hasNavMesh() const {
    return impl_->mesh != nullptr;
}
double NavWorld::lastBuildMilliseconds() const {
    return impl_->buildMs;
}
int NavWorld::tileCount() const {
    return impl_->tiles;
}
bool NavWorld::lastBuildFromCache() const {
    return impl_->fromCache;
}

std::optional<vec3> NavWorld::nearestPoint(const vec3& p, const vec3& halfExtents) const {
    vec3 out;
    if (!impl_->nearest(p, halfExtents, out)) return std::nullopt;
    return out;
}

std::vector<vec3> NavWorld::findPath(const vec3& from, const vec3& to, const vec3& halfExtents) const {
    vec3 a, b;
    const dtPolyRef start = impl_->nearest(from, halfExtents, a);
    const dtPolyRef end = impl_->nearest(to, halfExtents, b);
    if (!start || !end) return {};
    constexpr int kMaxPolys = 512;
    dtPolyRef polys[kMaxPolys];
    int count = 0;
    if (dtStatusFailed(
            impl_->query->findPath(start, end, &a.x, &b.x, impl_->filter(), polys, &count, kMaxPolys)) ||
        count == 0)
        return {};
    // A path that stops short (the goal is cut off) ends at the nearest point it reaches.
    vec3 goal = b;
    if (polys[count - 1] != end) impl_->query->closestPointOnPoly(polys[count - 1], &b.x, &goal.x, nullptr);
    float corners[kMaxPolys * 3];
    int n = 0;
    if (dtStatusFailed(impl_->query->findStraightPath(&a.x, &goal.x, polys, count, corners, nullptr, nullptr,
                                                      &n, kMaxPolys)))
        return {};
    std::vector<vec3> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    return out;
}

bool NavWorld::build() {
    const auto start = std::chrono::steady_clock::now();
    for (auto& a : impl_->agents)
        if (a) detach(*a);
    impl_->release();
    impl_->tiles = 0;
    impl_->fromCache = false;
    ++impl_->meshGeneration;

    const Geometry g = gather(*scene_);
    const NavBuildSettings& s = settings;
    bool ok = g.min.x <= g.max.x && s.cellSize > 0 && s.cellHeight > 0;
    if (ok) {
        rcConfig cfg{};
        cfg.cs = s.cellSize;
        cfg.ch = s.cellHeight;
        cfg.walkableSlopeAngle = s.agentMaxSlope;
        cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
        cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
        cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
        cfg.maxEdgeLen = int(12.0f / cfg.cs);
        cfg.maxSimplificationError = 1.3f;
        cfg.minRegionArea = 8 * 8;
        cfg.mergeRegionArea = 20 * 20;
        cfg.maxVertsPerPoly = kMaxVertsPerPoly;
        cfg.tileSize = std::max(16, int(s.tileSize / cfg.cs));
        cfg.borderSize = cfg.walkableRadius + 3;
        cfg.width = cfg.tileSize + cfg.borderSize * 2;
        cfg.height = cfg.width;
        // Recast takes 0 or at least 0.9 cells, but its detail builder never finishes on 0 (it
        // triangulates an empty outline for ever, until memory runs out): below that the tile gets
        // no detail mesh, and Detour takes heights from the polygons themselves.
        cfg.detailSampleDist = s.detailSampleDistance >= 0.9f * cfg.cs ? s.detailSampleDistance : 0.0f;
        cfg.detailSampleMaxError = cfg.ch;

        const float tileWorld = float(cfg.tileSize) * cfg.cs;
        const int tw = std::max(1, int(std::ceil((g.max.x - g.min.x) / tileWorld)));
        const int th = std::max(1, int(std::ceil((g.max.z - g.min.z) / tileWorld)));
        impl_->cfg = cfg;
        impl_->origin = g.min;
        impl_->tileWorld = tileWorld;
        impl_->tilesX = tw;
        impl_->tilesZ = th;
        std::vector<TileInput> inputs;
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) inputs.push_back(impl_->tileInput(x, y, g));

        dtNavMeshParams mp{};
        rcVcopy(mp.orig, &g.min.x);
        mp.tileWidth = tileWorld;
        mp.tileHeight = tileWorld;
        mp.maxTiles = int(inputs.size());
        const int tileBits = std::min(int(std::ceil(std::log2(double(std::max(2, mp.maxTiles))))), 14);
        mp.maxPolys = 1 << (22 - tileBits);
        impl_->mesh = dtAllocNavMesh();
        ok = impl_->mesh && dtStatusSucceed(impl_->mesh->init(&mp));

        if (ok) {
            std::vector<TileOutput> outputs(inputs.size());
            const uint64_t key = s.cacheDir.empty() ? 0 : cacheKey(g, s);
            impl_->fromCache = key && readCache(s.cacheDir, key, outputs);
            if (!impl_->fromCache) {
                // Tiles build in parallel; the mesh takes them one by one afterwards.
                const TileBuilder builder{g, cfg};
#ifdef __EMSCRIPTEN__
                const int threads = 1;  // a page has no threads unless served cross-origin isolated
#else
                const int threads = s.threads;
#endif
                parallelFor(inputs.size(), threads, [&](size_t i) { outputs[i] = builder.build(inputs[i]); });
                if (key) writeCache(s.cacheDir, key, outputs);
            }
            for (TileOutput& o : outputs) {
                if (!o.data) continue;
                if (dtStatusSucceed(impl_->mesh->addTile(o.data, o.size, DT_TILE_FREE_DATA, 0, nullptr)))
                    ++impl_->tiles;
                else
                    dtFree(o.data);
            }
            ok = impl_->tiles > 0;
        }
        if (ok) {
            impl_->query = dtAllocNavMeshQuery();
            impl_->crowd = dtAllocCrowd();
            ok = dtStatusSucceed(impl_->query->init(impl_->mesh, 2048)) &&
                 impl_->crowd->init(kMaxAgents, std::max(s.agentRadius * 4, 2.0f), impl_->mesh);
        }
        if (ok) {
            // A light obstacle-avoidance set: a hundred animals must fit in half a millisecond.
            dtObstacleAvoidanceParams oa = *impl_->crowd->getObstacleAvoidanceParams(0);
            oa.adaptiveDivs = 5;
            oa.adaptiveRings = 2;
            oa.adaptiveDepth = 1;
            impl_->crowd->setObstacleAvoidanceParams(0, &oa);
        }
    }
    if (!ok) impl_->release();
    impl_->buildMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return ok;
}

int NavWorld::rebuildAround(const SceneObject& root) {
    Impl& w = *impl_;
    if (!w.mesh || !w.crowd) return 0;
    const Geometry mine = gather(*scene_, &root.transform());
    if (mine.min.x > mine.max.x) return 0;
    const Geometry g = gather(*scene_);
    // A tile reads the geometry of its border too, and keeps an agent's radius from what it meets.
    const float reach = float(w.cfg.borderSize) * w.cfg.cs;
    auto cell = [&](float v, float o, int count) {
        return std::clamp(int(std::floor((v - o) / w.tileWorld)), 0, count - 1);
    };
    const int x0 = cell(mine.min.x - reach, w.origin.x, w.tilesX),
              x1 = cell(mine.max.x + reach, w.origin.x, w.tilesX);
    const int z0 = cell(mine.min.z - reach, w.origin.z, w.tilesZ),
              z1 = cell(mine.max.z + reach, w.origin.z, w.tilesZ);
    const TileBuilder builder{g, w.cfg};
    int rebuilt = 0;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            TileOutput out = builder.build(w.tileInput(x, z, g));
            if (const dtTileRef old = w.mesh->getTileRefAt(x, z, 0)) {
                w.mesh->removeTile(old, nullptr, nullptr);
                --w.tiles;
            }
            if (!out.data) continue;
            if (dtStatusSucceed(w.mesh->addTile(out.data, out.size, DT_TILE_FREE_DATA, 0, nullptr))) {
                ++w.tiles;
                ++rebuilt;
            } else {
                dtFree(out.data);
            }
        }
    // Paths over the old tiles are gone: every agent is put on the mesh again and asks for its way anew.
    for (auto& a : w.agents)
        if (a) detach(*a);
    ++w.meshGeneration;
    return rebuilt;
}

// [SECTION] agents

void NavWorld::attach(NavAgent& a) {
    if (std::find(impl_->agents.begin(), impl_->agents.end(), Ref<NavAgent>(&a)) == impl_->agents.end())
        impl_->agents.emplace_back(&a);
    if (a.crowdIndex_ >= 0 || !impl_->crowd) return;
    const Transform& t = a.transform();
    a.triedVersion_ = t.version();
    a.triedMesh_ = impl_->meshGeneration;
    vec3 at;
    if (!impl_->nearest(t.position(),
                        vec3(std::max(a.radius * 2, 1.0f), a.height, std::max(a.radius * 2, 1.0f)), at))
        return;  // off the mesh: it waits where it is
    const dtCrowdAgentParams p = Impl::paramsOf(a, true);
    a.crowdIndex_ = impl_->crowd->addAgent(&at.x, &p);
    if (a.crowdIndex_ < 0) return;
    a.transform().setPosition(at);
    a.placedAt_ = at;
    a.owed_ = 0;
    a.destinationChanged_ = a.hasDestination_;
}

void NavWorld::detach(NavAgent& a) {
    if (a.crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
    a.parked_ = false;
    a.settled_ = false;
    a.hasPath_ = false;
    a.velocity_ = vec3(0.0f);
    a.remaining_ = std::numeric_limits<float>::infinity();
}

void NavWorld::lateFrame(float seconds) {
    Impl& w = *impl_;
    std::erase_if(w.agents, [](const Ref<NavAgent>& r) { return !r || !r->isActiveAndEnabled(); });
    if (!w.crowd) return;
    w.owed.clear();
    int inCrowd = 0, due = 0;  // agents in the crowd, and those of them that move this frame
    for (auto& r : w.agents) {
        NavAgent& a = *r;
        if (a.held) {
            if (a.crowdIndex_ >= 0) {
                a.owed_ += seconds;
                ++inCrowd;
            }
            continue;
        }
        Transform& t = a.transform();
        if (a.crowdIndex_ >= 0 && glm::length(t.position() - a.placedAt_) > 0.01f)
            detach(a);  // moved by hand
        if (a.crowdIndex_ < 0) {
            if (t.version() == a.triedVersion_ && a.triedMesh_ == w.meshGeneration) continue;
            attach(a);
            if (a.crowdIndex_ < 0) continue;
        }
        a.owed_ += seconds;
        ++inCrowd;
        due += a.owed_ > 0;
        if (a.owed_ > 0 && std::find(w.owed.begin(), w.owed.end(), a.owed_) == w.owed.end())
            w.owed.push_back(a.owed_);
        dtCrowdAgent* ag = w.crowd->getEditableAgent(a.crowdIndex_);
        if (a.parked_ && (!a.isStopped || a.destinationChanged_)) {
            // Moving again: the way to the destination is asked for anew.
            a.parked_ = false;
            a.destinationChanged_ = true;
        }
        if (a.destinationChanged_) {
            a.destinationChanged_ = false;
            vec3 target;
            const dtPolyRef ref = w.destinationOnMesh(a.destination_, target);
            if (!ref) {
                w.crowd->resetMoveTarget(a.crowdIndex_);
                a.hasPath_ = false;
            } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                       dtVdist2DSqr(&target.x, ag->targetPos) < 1.0f &&
                       ag->corridor.moveTargetPosition(&target.x, w.query, w.filter()) &&
                       dtVdist2DSqr(ag->corridor.getTarget(), &target.x) < 0.01f) {
                // A target that crept a little (a chased hunter) moves the end of the path
                // instead of asking for a new one every frame.
                dtVcopy(ag->targetPos, ag->corridor.getTarget());
                ag->targetRef = ag->corridor.getLastPoly();
            } else {
                w.crowd->requestMoveTarget(a.crowdIndex_, ref, &target.x);
            }
        }
        // Short of the destination the crowd does not slow down by itself: the agent brakes in time
        // to come to rest a little inside its stopping distance (a sixth of it), so that whoever
        // waits for it to arrive "within the stopping distance" sees it there, slopes and all.
        const float v = dtVlen(ag->vel);
        const float braking = a.stoppingDistance > 0 && a.acceleration > 0 ? v * v / (2 * a.acceleration) : 0;
        const bool halted = a.isStopped || !a.hasDestination_ ||
                            Impl::remainingOf(*ag) <= a.stoppingDistance * (5.0f / 6.0f) + braking;
        dtCrowdAgentParams p = Impl::paramsOf(a, halted);
        // A stopped agent at rest steers nowhere, yet the crowd would find its corners, shorten its
        // path and sample its avoidance every frame: a grazing herd is most of a hunting ground's
        // agents. Its target is let go while it stands (and asked for again when it moves on), and
        // avoidance is skipped, which for an agent at rest with no speed gives the same zero
        // velocity.
        if (a.isStopped && !a.parked_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
            dtVlenSqr(ag->vel) == 0.0f && dtVlenSqr(ag->nvel) == 0.0f) {
            w.crowd->resetMoveTarget(a.crowdIndex_);
            a.parked_ = true;
        }
        // Avoidance picks among velocities no faster than the wanted speed, so at zero it can only
        // pick zero, which is the wanted velocity then. Towards a target the crowd wants the top
        // speed (none for a halted agent: one at the end of a chase too); without one it leaves
        // the wanted velocity and speed as they were.
        const bool idle =
            ag->targetState == DT_CROWDAGENT_TARGET_NONE && ag->desiredSpeed == 0.0f && isZero(ag->dvel);
        const bool held = ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
                          ag->targetState != DT_CROWDAGENT_TARGET_VELOCITY && p.maxSpeed == 0.0f;
        if (a.parked_ || idle || held) p.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
        w.crowd->updateAgentParameters(a.crowdIndex_, &p);
        if (idle && ag->state == DT_CROWDAGENT_STATE_WALKING && isZero(ag->vel) && isZero(ag->nvel))
            w.resting.push_back({&a, ag});
        else
            a.settled_ = false;
    }
    // One update for each length of time owed: every frame's agents together, and those that sat
    // out the frames before with the time of them all. The others sit each update out where they
    // stand, still seen by it.
    if (!w.owed.empty()) w.listPlaces();
    for (const float owed : w.owed) {
        w.aside.clear();
        if (w.owed.size() > 1 || due < inCrowd)
            for (auto& r : w.agents)
                if (r->crowdIndex_ >= 0 && (r->held || r->owed_ != owed))
                    if (dtCrowdAgent* g = w.crowd->getEditableAgent(r->crowdIndex_);
                        g->state != DT_CROWDAGENT_STATE_INVALID) {
                        w.aside.emplace_back(g, g->state);
                        g->state = DT_CROWDAGENT_STATE_INVALID;
                    }
        w.standAside(owed);
        w.crowd->update(owed, nullptr);
        w.standBack(owed);
        for (auto& [g, state] : w.aside) g->state = state;
    }
    w.resting.clear();
    for (auto& r : w.agents) {
        NavAgent& a = *r;
        if (a.crowdIndex_ < 0 || a.held) continue;
        const float moved = a.owed_;
        a.owed_ = 0;
        const dtCrowdAgent* ag = w.crowd->getAgent(a.crowdIndex_);
        if (!a.parked_) {
            a.hasPath_ = ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0;
            a.remaining_ = Impl::remainingOf(*ag);
        }
        a.velocity_ = vec3(ag->vel[0], ag->vel[1], ag->vel[2]);
        Transform& t = a.transform();
        const vec3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
        // An agent at rest leaves its transform, and all that hangs from it, as it is.
        if (at != a.placedAt_ || t.version() != a.placedVersion_) {
            t.setPosition(at);
            a.placedAt_ = at;
        }
        const vec3 flat(a.velocity_.x, 0, a.velocity_.z);
        if (glm::length(flat) > 0.1f && moved > 0) {
            const float yaw = glm::degrees(std::atan2(flat.x, flat.z));
            const vec3 e = t.eulerAngles();
            float diff = std::remainder(yaw - e.y, 360.0f);
            const float maxTurn = a.angularSpeed * moved;
            diff = std::clamp(diff, -maxTurn, maxTurn);
            t.setEulerAngles(vec3(e.x, e.y + diff, e.z));
        }
        a.placedVersion_ = t.version();
    }
}

}  // namespace ws
