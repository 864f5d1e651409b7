// Maths types of the engine.
//
// Axes: +X right, +Y up, +Z forward (a left-handed frame, as seen by the camera). Euler angles are in
// degrees and apply roll (Z), then pitch (X), then yaw (Y); positive yaw turns to the right, positive
// pitch looks down. The renderer builds its left-handed view and projection to match.
#pragma once

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <string>

namespace ws {

using glm::mat3;
using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

struct Colour {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Colour() = default;
    constexpr Colour(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    vec4 rgba() const { return {r, g, b, a}; }
    static Colour lerp(const Colour& x, const Colour& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    friend bool operator==(const Colour&, const Colour&) = default;
};

namespace colours {
inline constexpr Colour white{1, 1, 1, 1};
inline constexpr Colour black{0, 0, 0, 1};
inline constexpr Colour red{1, 0, 0, 1};
inline constexpr Colour green{0, 1, 0, 1};
inline constexpr Colour clear{0, 0, 0, 0};
}  // namespace colours

// "#rrggbb" or "#rrggbbaa"; false when the text is not such a colour.
bool parseHexColour(const std::string& text, Colour& out);

// Euler degrees <-> quaternion in the order described above.
quat quatFromEuler(const vec3& degrees);
vec3 eulerFromQuat(const quat& q);

inline constexpr vec3 kForward{0, 0, 1};
inline constexpr vec3 kUp{0, 1, 0};
inline constexpr vec3 kRight{1, 0, 0};

// Rotation whose forward (+Z) looks along dir, with up as close to `up` as it can be.
quat lookRotation(const vec3& dir, const vec3& up = kUp);

float moveTowards(float current, float target, float maxDelta);
float lerpAngle(float a, float b, float t);  // degrees, shortest way

}  // namespace ws
