// Closed-form ray tests. The arithmetic is in double: a 2 km ray's start is far from a small
// target, and the usual quadratic loses the target's size to rounding there in single precision.
#include "platform/physics/ray_shapes.h"

#include <algorithm>
#include <cmath>

#include <glm/vec3.hpp>

namespace ws {

namespace {

using dvec = glm::dvec3;

// Starting this close inside a surface counts as starting on it, in metres: a point placed on a
// surface lands a rounding error to either side.
constexpr double kOnSurface = 1e-4;

std::optional<RayShapeHit> found(double t, double exit, const dvec& normal, float maxDistance) {
    if (t < -kOnSurface || t > double(maxDistance)) return std::nullopt;
    return RayShapeHit{float(std::max(t, 0.0)), float(std::max(exit, 0.0)), vec3(glm::normalize(normal))};
}

// Where the ray enters the sphere of `radius` round `centre`; below -kOnSurface when it starts
// inside, infinite when it misses or moves away.
double enterSphere(const dvec& o, const dvec& d, const dvec& centre, double radius) {
    const dvec rel = o - centre;
    const double b = glm::dot(rel, d);
    const dvec nearest = rel - b * d;  // the line's closest approach, without cancelling squares
    const double disc = radius * radius - glm::dot(nearest, nearest);
    if (disc < 0) return INFINITY;
    const double t = -b - std::sqrt(disc);
    if (t < -kOnSurface && -b + std::sqrt(disc) < 0) return INFINITY;  // the sphere lies behind
    return t;
}

}  // namespace

std::optional<RayShapeHit> rayBox(const vec3& origin, const vec3& direction, const vec3& halfExtents,
                                  float maxDistance) {
    const dvec o(origin), d(direction), h(halfExtents);
    double enter = -INFINITY, leave = INFINITY;
    int axis = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12) {
            if (std::abs(o[i]) > h[i]) return std::nullopt;
            continue;
        }
        double t0 = (-h[i] - o[i]) / d[i], t1 = (h[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
    }
    if (enter > leave || leave < 0) return std::nullopt;
    dvec n(0.0);
    n[axis] = d[axis] > 0 ? -1 : 1;
    return found(enter, leave, n, maxDistance);
}

std::optional<RayShapeHit> raySphere(const vec3& origin, const vec3& direction, float radius,
                                     float maxDistance) {
    const dvec o(origin), d(direction);
    const double t = enterSphere(o, d, dvec(0.0), radius);
    if (!std::isfinite(t)) return std::nullopt;
    const double b = glm::dot(o, d);
    const dvec nearest = o - b * d;
    const double exit = -b + std::sqrt(std::max(0.0, double(radius) * radius - glm::dot(nearest, nearest)));
    return found(t, exit, o + t * d, maxDistance);
}

namespace {
// Where the ray enters the capsule; infinite when it misses or starts inside.
double enterCapsule(const dvec& o, const dvec& d, int axis, double h, double r, dvec& normal) {
    dvec along(0.0);
    along[axis] = 1;
    const dvec toAxis = o - std::clamp(o[axis], -h, h) * along;
    if (glm::dot(toAxis, toAxis) < (r - kOnSurface) * (r - kOnSurface)) return INFINITY;

    double best = INFINITY;
    // The side, between the end caps.
    const dvec op = o - o[axis] * along, dp = d - d[axis] * along;
    const double a = glm::dot(dp, dp);
    if (a > 1e-18) {
        const double tc = -glm::dot(op, dp) / a;
        const dvec nearest = op + tc * dp;
        const double disc = r * r - glm::dot(nearest, nearest);
        if (disc >= 0) {
            const double t = tc - std::sqrt(disc / a);
            const double y = o[axis] + t * d[axis];
            if (t >= -kOnSurface && std::abs(y) <= h) {
                best = t;
                normal = op + t * dp;
            }
        }
    }
    // The end caps.
    for (const double end : {-h, h}) {
        const double t = enterSphere(o, d, end * along, r);
        if (t >= -kOnSurface && t < best) {
            best = t;
            normal = o + t * d - end * along;
        }
    }
    return best;
}
}  // namespace

std::optional<RayShapeHit> rayCapsule(const vec3& origin, const vec3& direction, int axis, float halfHeight,
                                      float radius, float maxDistance) {
    const dvec o(origin), d(direction);
    const double h = halfHeight, r = radius;
    dvec normal(0.0);
    const double t = enterCapsule(o, d, axis, h, r, normal);
    if (!std::isfinite(t)) return std::nullopt;
    // Where it leaves: the entry of the same line run backwards from well past the capsule.
    const double back = std::max(t, 0.0) + 2 * (h + r) + 1;
    dvec unused(0.0);
    const double rev = enterCapsule(o + back * d, -d, axis, h, r, unused);
    return found(t, std::isfinite(rev) ? back - rev : t, normal, maxDistance);
}

}  // namespace ws
