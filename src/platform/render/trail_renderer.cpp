/*
 * Keeps a queue of timed points along the object's path, oldest at the front, and turns it into a
 * ribbon. The late frame step drops expired points and records new ones at the back. buildStrip
 * only reads the queue, so each camera can ask for its own strip from the same points.
 */
#include "platform/render/trail_renderer.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/render/renderer.h"

namespace ws {

void TrailRenderer::reflect(TypeBuilder<TrailRenderer>& t) {
    t.field("time", &TrailRenderer::time)
        .field("width", &TrailRenderer::width)
        .field("endWidth", &TrailRenderer::endWidth)
        .field("colour", &TrailRenderer::colour)
        .field("endColour", &TrailRenderer::endColour)
        .field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .field("emitting", &TrailRenderer::emitting)
        .field("additive", &TrailRenderer::additive)
        .op("Clear", &TrailRenderer::clear);
}

void TrailRenderer::onActivate() {
    if (auto* r = scene().system<Renderer>()) r->track(*this, true);
    // Starts empty, so a trail switched on again is not joined to the place where it was switched
    // off.
    points_.clear();
}

void TrailRenderer::onDeactivate() {
    if (auto* r = scene().system<Renderer>()) r->track(*this, false);
}

void TrailRenderer::onLateFrame() {
    // Expiry runs before the test of `emitting`, so a trail that has stopped emitting still fades
    // out.
    const double now = gameClock().time;
    while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
    if (!emitting) return;
    const vec3 p = transform().position();
    if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance)
        points_.push_back({p, now});
    else
        points_.back().born = now;  // the head follows the object while it creeps
}

void TrailRenderer::buildStrip(const vec3& eye, std::vector<TrailVertex>& out) const {
    if (points_.size() < 2) return;
    const double now = gameClock().time;
    const size_t n = points_.size();
    for (size_t k = 0; k < n; ++k) {
        const size_t i = n - 1 - k;  // head first
        const vec3 p = points_[i].position;
        // Runs between the two neighbours, or from the point itself at either end of the queue.
        const vec3 along = points_[std::min(i + 1, n - 1)].position - points_[i > 0 ? i - 1 : 0].position;
        vec3 side = glm::cross(along, eye - p);
        const float len = glm::length(side);
        side = len > 1e-6f ? side / len : vec3(1, 0, 0);
        const float t = time > 0 ? std::clamp(float((now - points_[i].born) / time), 0.0f, 1.0f) : 1.0f;
        // Half the width, as it goes to both sides: 0.05 narrowing to 0 gives 0.0125 at t = 0.5.
        const float w = (width + (endWidth - width) * t) * 0.5f;
        const vec4 c = Colour::lerp(colour, endColour, t).rgba();
        out.push_back({p - side * w, {t, 0.0f}, c});
        out.push_back({p + side * w, {t, 1.0f}, c});
    }
}

}  // namespace ws
