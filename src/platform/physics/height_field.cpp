// A sphere lowered onto a height field rests where it first touches a triangle's face, an edge or
// a corner. The centre height that touches each piece has a closed form; the highest one wins.
#include "platform/physics/height_field.h"

#include <algorithm>
#include <cmath>

namespace ws {

namespace {

struct Best {
    float y = -INFINITY;
    vec3 normal{0.0f, 1.0f, 0.0f};
};

// The face: the sphere touches the triangle's plane at centre - radius * normal, which has to lie
// inside the triangle seen from above (the edges cover the other cases).
void touchFace(const vec3& a, const vec3& b, const vec3& c, float x, float z, float r, Best& best) {
    vec3 n = glm::cross(b - a, c - a);
    if (n.y < 0) n = -n;
    const float len = glm::length(n);
    if (!(n.y > 1e-6f * len)) return;
    n /= len;
    const float px = x - r * n.x, pz = z - r * n.z;
    auto side = [&](const vec3& u, const vec3& v) {
        return (v.x - u.x) * (pz - u.z) - (v.z - u.z) * (px - u.x);
    };
    const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
    if ((s0 < 0 || s1 < 0 || s2 < 0) && (s0 > 0 || s1 > 0 || s2 > 0)) return;
    const float y = a.y - ((x - a.x) * n.x + (z - a.z) * n.z) / n.y + r / n.y;
    if (y > best.y) best = {y, n};
}

// An edge (its ends included): over the points a + t (b - a) within reach, the touching centre
// height a.y + t dy + sqrt(r² - horizontal distance²) is concave in t, so its top is where the
// derivative vanishes, clamped to the segment.
void touchEdge(const vec3& a, const vec3& b, float x, float z, float r, Best& best) {
    const float ex = b.x - a.x, ey = b.y - a.y, ez = b.z - a.z;
    const float k2 = ex * ex + ez * ez;
    if (k2 <= 0) return;
    const float wx = x - a.x, wz = z - a.z;
    const float t0 = (wx * ex + wz * ez) / k2;  // nearest point of the line, seen from above
    const float qx = wx - t0 * ex, qz = wz - t0 * ez;
    const float d2 = r * r - (qx * qx + qz * qz);
    if (d2 < 0) return;
    const float k = std::sqrt(k2), d = std::sqrt(d2);
    const float lo = std::max(0.0f, t0 - d / k), hi = std::min(1.0f, t0 + d / k);
    if (lo > hi) return;
    const float t = std::clamp(t0 + ey * d / (k * std::sqrt(k2 + ey * ey)), lo, hi);
    const float hx = wx - t * ex, hz = wz - t * ez;
    const float y = a.y + t * ey + std::sqrt(std::max(0.0f, r * r - hx * hx - hz * hz));
    if (y <= best.y) return;
    const vec3 n = vec3(x, y, z) - (a + t * (b - a));
    const float len = glm::length(n);
    best = {y, len > 0 ? n / len : vec3(0, 1, 0)};
}

}  // namespace

std::optional<SphereRest> restSphereOnHeightField(const HeightFieldView& f, float x, float z, float r) {
    const int n = f.resolution;
    const float s = f.spacing;
    const float extent = s * float(n - 1);
    if (n < 2 || !(s > 0) || !(r > 0) || !(x - r >= 0) || !(z - r >= 0) || !(x + r <= extent) ||
        !(z + r <= extent))
        return std::nullopt;
    auto cell = [&](float v) { return std::clamp(int(std::floor(v / s)), 0, n - 2); };
    const int i0 = cell(x - r), i1 = cell(x + r), j0 = cell(z - r), j1 = cell(z + r);
    auto point = [&](int i, int j) {
        return vec3(float(i) * s, f.heights[size_t(j) * size_t(n) + size_t(i)], float(j) * s);
    };
    Best best;
    for (int j = j0; j <= j1 + 1; ++j)
        for (int i = i0; i <= i1 + 1; ++i) {
            const vec3 p = point(i, j);
            if (i <= i1) touchEdge(p, point(i + 1, j), x, z, r, best);  // along X
            if (j <= j1) touchEdge(p, point(i, j + 1), x, z, r, best);  // along Z
            if (i > i1 || j > j1) continue;
            const vec3 px = point(i + 1, j), pz = point(i, j + 1);
            touchEdge(px, pz, x, z, r, best);  // the diagonal
            touchFace(p, px, pz, x, z, r, best);
            touchFace(point(i + 1, j + 1), pz, px, x, z, r, best);
        }
    if (!std::isfinite(best.y)) return std::nullopt;
    return SphereRest{best.y, best.normal};
}

}  // namespace ws
