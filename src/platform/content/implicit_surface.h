// Smooth closed surfaces from a field: negative inside, positive outside, zero on the surface.
// The generators describe a body as a blend of rounded parts and mesh it here, so that limbs, neck
// and head grow out of the body as one skin instead of meeting as separate shapes.
#pragma once

#include <functional>

#include "platform/core/mesh.h"

namespace ws::implicit {

// Signed distance to a rounded cone from a (radius ra) to b (radius rb).
float roundCone(const vec3& p, const vec3& a, const vec3& b, float ra, float rb);
// Approximate signed distance to an ellipsoid of `radii` centred on the origin.
float ellipsoid(const vec3& p, const vec3& radii);
// A union of two distances that rounds the crease between them over about `k` metres.
float smoothUnion(float a, float b, float k);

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
