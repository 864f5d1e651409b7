/*
 * Turns a camera's fields, transform and screen size into matrices and conversions between world
 * and screen points. Sizes flow from pixelRect through aspect to verticalView, which both the
 * projection and the screen rays use, so drawing and picking agree. Results are computed afresh on
 * every call, so a changed field counts at once. Activation and deactivation enter and remove the
 * camera in the renderer's roster, which main searches.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/render/renderer.h"

namespace ws {

void Camera::reflect(TypeBuilder<Camera>& t) {
    t.field("depth", &Camera::depth)
        .field("cullingMask", &Camera::cullingMask)
        .field("clearMode", &Camera::clearMode)
        .field("backgroundColour", &Camera::backgroundColour)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("minAspect", &Camera::minAspect)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("viewport", &Camera::viewport);
}

void Camera::onActivate() {
    if (auto* r = scene().system<Renderer>()) r->track(*this, true);
}
void Camera::onDeactivate() {
    if (auto* r = scene().system<Renderer>()) r->track(*this, false);
}

Camera* Camera::main(Scene& scene) {
    Renderer* r = scene.system<Renderer>();
    if (!r) return nullptr;
    for (Camera* c : r->cameras())
        if (c->object().compareTag("MainCamera")) return c;
    return r->cameras().empty() ? nullptr : r->cameras().front();
}

void Camera::setScreenSize(int width, int height) {
    // At least 1, because 0 here means not yet drawn and would bring back the default size.
    screenW_ = std::max(width, 1);
    screenH_ = std::max(height, 1);
}

void Camera::setDefaultScreenSize(int width, int height) {
    defaultW_ = std::max(width, 1);
    defaultH_ = std::max(height, 1);
}

glm::ivec4 Camera::pixelRect() const {
    const float x0 = std::clamp(viewport.x, 0.0f, 1.0f), y0 = std::clamp(viewport.y, 0.0f, 1.0f);
    const float x1 = std::clamp(viewport.x + viewport.z, 0.0f, 1.0f),
                y1 = std::clamp(viewport.y + viewport.w, 0.0f, 1.0f);
    const int sw = screenWidth(), sh = screenHeight();
    const int px = int(std::lround(x0 * sw)), py = int(std::lround(y0 * sh));
    // Both edges are rounded and then subtracted, so viewports that share an edge leave no gap: on
    // 1281 pixels, halves get 0 to 641 and 641 to 1281. The minimum of 1 keeps aspect from
    // dividing by zero.
    return {px, py, std::max(1, int(std::lround(x1 * sw)) - px), std::max(1, int(std::lround(y1 * sh)) - py)};
}

float Camera::aspect() const {
    const glm::ivec4 r = pixelRect();
    return float(r.z) / float(r.w);
}

float Camera::verticalView() const {
    const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    const float a = aspect();
    if (minAspect <= 0 || a >= minAspect) return fov;
    // Width goes with the tangent of the half angle, not the angle: 90 degrees with minAspect 2 on
    // a square screen gives a tangent of 2, so about 127 degrees.
    const float tanHalf = std::tan(glm::radians(fov) * 0.5f) * minAspect / a;
    return std::min(glm::degrees(2.0f * std::atan(tanHalf)), 179.0f);
}

mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Scale on a camera's parents must not squash the view: only position and rotation count.
    return glm::inverse(glm::translate(mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()));
}

mat4 Camera::projectionMatrix(float far) const {
    const float fov = glm::radians(verticalView());
    return glm::perspectiveLH_NO(fov, aspect(), std::max(nearClip, 1e-4f), std::max(far, nearClip + 1e-3f));
}

vec3 Camera::worldToScreenPoint(const vec3& world) const {
    const vec4 clip = projectionMatrix() * viewMatrix() * vec4(world, 1.0f);
    const vec3 viewPos = vec3(viewMatrix() * vec4(world, 1.0f));
    const glm::ivec4 r = pixelRect();
    // Keeps the division finite in the camera's own plane. Behind the camera w is negative and x
    // and y come out mirrored, so check that the returned z is positive.
    const float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
    return {r.x + (clip.x / w * 0.5f + 0.5f) * r.z, r.y + (clip.y / w * 0.5f + 0.5f) * r.w, viewPos.z};
}

vec3 Camera::screenToWorldPoint(const vec3& screen) const {
    const ScreenRay ray = screenPointToRay(vec2(screen));
    // z is the distance along the camera's forward axis, not along the ray.
    const float along = glm::dot(ray.direction, transform().forward());
    // `along` is the cosine of the angle off the forward axis: at 0.5, a depth of 10 m lies 20 m
    // along the ray.
    return ray.origin + ray.direction * (screen.z / std::max(along, 1e-6f));
}

ScreenRay Camera::screenPointToRay(const vec2& screen) const {
    const glm::ivec4 r = pixelRect();
    const vec2 ndc((screen.x - r.x) / r.z * 2.0f - 1.0f, (screen.y - r.y) / r.w * 2.0f - 1.0f);
    const float tanHalf = std::tan(glm::radians(verticalView()) * 0.5f);
    const vec3 local(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.0f);
    const quat rot = transform().rotation();
    return {transform().position(), glm::normalize(rot * local)};
}

}  // namespace ws
