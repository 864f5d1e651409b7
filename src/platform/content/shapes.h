// Building blocks the generators assemble meshes from. Every shape is closed and winds its front
// faces outward (clockwise seen from outside), whatever the transform; normals are left for
// MeshData::computeNormals once the whole mesh is built, so each shape's own seams stay hard.
#pragma once

#include <vector>

#include "platform/core/mesh.h"

namespace ws::shapes {

// One triangle, turned so that its front faces along `outward`.
void triangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c, const vec3& outward);
uint32_t vertex(MeshData& m, const vec3& p, const vec2& uv, const vec4& colour);

// Axis-aligned box of `size` centred on the origin, placed by `t`; uvs span each face.
void box(MeshData& m, const mat4& t, const vec3& size, const vec4& colour, const vec4& uvRect = {0, 0, 1, 1});
// Frustum along +Y from y = 0 to y = height, radius r0 at the bottom and r1 at the top (0: a cone).
void cylinder(MeshData& m, const mat4& t, float r0, float r1, float height, int segments, const vec4& colour,
              const vec4& uvRect = {0, 0, 1, 1});
// Ellipsoid of the given radii centred on the origin.
void ellipsoid(MeshData& m, const mat4& t, const vec3& radii, int segments, int rings, const vec4& colour,
               const vec4& uvRect = {0, 0, 1, 1});
// A tube along a polyline with a radius per point; the ends are capped (a radius of 0 makes a point).
void tube(MeshData& m, const mat4& t, const std::vector<vec3>& points, const std::vector<float>& radii,
          int segments, const vec4& colour, const vec4& uvRect = {0, 0, 1, 1});
// A quad visible from both sides (grass blades, leaves): corners in order around the edge.
void doubleQuad(MeshData& m, const vec3& a, const vec3& b, const vec3& c, const vec3& d, const vec4& colour,
                const vec4& uvRect = {0, 0, 1, 1});

// A placement: translation, yaw in degrees, uniform or per-axis scale.
mat4 place(const vec3& position, float yawDegrees = 0, const vec3& scale = vec3(1));

// Rigid skinning: every vertex from `first` on is driven by bone `bone` alone.
void bindRange(MeshData& m, size_t first, int bone);

// A stable 64-bit hash of the vertex and index data, for determinism checks and cache keys.
uint64_t hashMesh(const MeshData& m);

}  // namespace ws::shapes
