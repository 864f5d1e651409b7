// Smooth closed surfaces from a field: negative inside, positive outside, zero on the surface.
// The generators describe a body as a blend of rounded parts and mesh it here, so that limbs, neck
// and head grow out of the body as one skin instead of meeting as separate shapes.
#pragma once

#include <algorithm>
#include <functional>

#include "platform/core/mesh.h"

namespace ws::implicit {

// The shapes are inline: a body's field calls them a few million times while it is meshed.

// Signed distance to a rounded cone from a (radius ra) to b (radius rb).
inline float roundCone(const vec3& p, const vec3& a, const vec3& b, float ra, float rb) {
    const vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 1e-12f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t)) - (ra + (rb - ra) * t);
}

// Approximate signed distance to an ellipsoid of `radii` centred on the origin.
inline float ellipsoid(const vec3& p, const vec3& radii) {
    // The scaled length, brought back to metres by the gradient's length (a good estimate near the
    // surface, which is all the mesher and the blends need).
    const float k0 = glm::length(p / radii);
    const float k1 = glm::length(p / (radii * radii));
    return k1 > 1e-9f ? k0 * (k0 - 1.0f) / k1 : -std::min(radii.x, std::min(radii.y, radii.z));
}

// A union of two distances that rounds the crease between them over about `k` metres.
inline float smoothUnion(float a, float b, float k) {
    if (k <= 0) return std::min(a, b);
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1.0f - h);
}

// The field samples `mesh` takes for `box` at `cell`, and the most it takes (8 MB of grid, a few
// seconds of work): a generator refuses a surface that needs more. Our largest animal needs 2^19.
double samples(const Bounds& box, float cell);
constexpr double kMaxSamples = 2097152.0;  // 2^21

// Meshes where `field` crosses zero inside `box`, on a grid of cubes `cell` metres a side (naive
// surface nets: one vertex a cube the surface passes, one quad an edge it crosses). Normals follow
// the field's gradient; front faces wind clockwise seen from outside, like every mesh of the engine. At most
// kMaxSamples samples.
MeshData mesh(const std::function<float(const vec3&)>& field, const Bounds& box, float cell);

}  // namespace ws::implicit
