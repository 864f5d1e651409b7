/*
 * Parses colours and converts between Euler angles, quaternions and directions, with small helpers
 * for stepping and blending values. The two Euler functions must keep the same rotation order,
 * since one undoes the other.
 */
#include "platform/core/math.h"

#include <cmath>
#include <cstdlib>

namespace ws {

bool parseHexColour(const std::string& t, Colour& out) {
    if ((t.size() != 7 && t.size() != 9) || t[0] != '#') return false;
    for (size_t i = 1; i < t.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(t[i]))) return false;
    // strtol would accept signs and spaces, hence the digit check first. "#ff8000" gives 1,
    // 128/255, 0 and alpha 1.
    auto byte = [&](size_t at) {
        return static_cast<float>(std::strtol(t.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    out = Colour(byte(1), byte(3), byte(5), t.size() == 9 ? byte(7) : 1.0f);
    return true;
}

quat quatFromEuler(const vec3& d) {
    const vec3 r = glm::radians(d);
    const quat qx = glm::angleAxis(r.x, vec3(1, 0, 0));
    const quat qy = glm::angleAxis(r.y, vec3(0, 1, 0));
    const quat qz = glm::angleAxis(r.z, vec3(0, 0, 1));
    // The rightmost factor acts first: roll, then pitch, then yaw.
    return glm::normalize(qy * qx * qz);
}

vec3 eulerFromQuat(const quat& qIn) {
    // Inverse of q = Ry * Rx * Rz.
    const mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]; for R = Ry Rx Rz: m(1,2) = -sin(x)  (row 1, column 2)
    const float sx = -m[2][1];
    float x, y, z;
    // Near 90 degrees of pitch, yaw and roll turn about the same axis and the general formulas
    // lose their meaning.
    if (std::fabs(sx) < 0.9999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // looking straight up or down: fold roll into yaw
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    vec3 e = glm::degrees(vec3(x, y, z));
    for (int i = 0; i < 3; ++i)
        if (e[i] < 0) e[i] += 360.0f;
    // Adding 360 to a tiny negative angle can round to 360 itself, so values that close become 0
    // and results stay below 360.
    for (int i = 0; i < 3; ++i)
        if (e[i] >= 360.0f - 1e-4f) e[i] = 0;
    return e;
}

quat lookRotation(const vec3& dirIn, const vec3& upIn) {
    if (glm::length(dirIn) < 1e-9f) return quat(1, 0, 0, 0);
    const vec3 f = glm::normalize(dirIn);
    vec3 r = glm::cross(upIn, f);
    // An up parallel to the direction gives no right vector, so another axis that is not parallel
    // stands in.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.y) < 0.99f ? vec3(0, 1, 0) : vec3(1, 0, 0), f);
    r = glm::normalize(r);
    const vec3 u = glm::cross(f, r);
    mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float moveTowards(float c, float t, float d) {
    if (std::fabs(t - c) <= d) return t;
    return c + (t > c ? d : -d);
}

float lerpAngle(float a, float b, float t) {
    // From 350 to 10 the difference of -340 becomes 20, so halfway is 360: the result is not
    // wrapped.
    float delta = std::fmod(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return a + delta * t;
}

}  // namespace ws
