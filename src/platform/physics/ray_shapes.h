// Exact ray tests against the simple collider shapes, in the shape's own space (centred on it,
// axes along its own). The physics library meets convex shapes by an iterative cast that stops
// within a centimetre of the surface: it misses a surface that close to the ray's start (a few
// centimetres along a grazing ray) and reports every hit up to a centimetre short. A rifle shot
// needs neither error.
//
// A ray that starts inside a shape does not hit it; one that starts on its surface and enters
// hits it at distance 0. Each hit also tells where the ray's line leaves the shape again.
#pragma once

#include <optional>

#include "platform/core/math.h"

namespace ws {

struct RayShapeHit {
    float distance = 0;  // metres along the ray
    float exit = 0;      // metres along the ray's line where it leaves the shape (may lie past the ray's end)
    vec3 normal{0.0f, 1.0f, 0.0f};  // of the surface entered, shape space
};

// `direction` has unit length; nothing is reported beyond maxDistance metres.
std::optional<RayShapeHit> rayBox(const vec3& origin, const vec3& direction, const vec3& halfExtents,
                                  float maxDistance);
std::optional<RayShapeHit> raySphere(const vec3& origin, const vec3& direction, float radius,
                                     float maxDistance);
// A capsule along `axis` (0 X, 1 Y, 2 Z): the segment ±halfHeight on it, swept by `radius`.
std::optional<RayShapeHit> rayCapsule(const vec3& origin, const vec3& direction, int axis, float halfHeight,
                                      float radius, float maxDistance);

}  // namespace ws
