/*
 * Runs the shot camera: it takes the view from the scene's other cameras, glides toward a goal
 * while facing lookAtPosition, and gives the view back when its time is up. SetPosition and
 * SetPositionDistance place the goal and setTarget starts the action; onLateFrame then does the
 * moving. ClearTarget undoes what setTarget recorded, while the detection flags and the struck
 * animal's framing stay until ResetShot. Durations are measured on the real clock, so slowed game
 * time does not stretch a shot.
 */
#include "platform/kit/as_action_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "platform/kit/slow_motion.h"
#include "platform/physics/colliders.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

namespace ws {

void AS_ActionCamera::reflect(TypeBuilder<AS_ActionCamera>& t) {
    t.field("Presets", &AS_ActionCamera::Presets)
        .field("PresetIndex", &AS_ActionCamera::PresetIndex)
        .field("InAction", &AS_ActionCamera::InAction)
        .field("Detected", &AS_ActionCamera::Detected)
        .field("HitTarget", &AS_ActionCamera::HitTarget)
        .field("ObjectLookAt", &AS_ActionCamera::ObjectLookAt)
        .field("lookAtPosition", &AS_ActionCamera::lookAtPosition)
        .field("ObjectLookAtRoot", &AS_ActionCamera::ObjectLookAtRoot)
        .field("PositionHit", &AS_ActionCamera::PositionHit)
        .field("Follow", &AS_ActionCamera::Follow)
        .field("CollisionEnabled", &AS_ActionCamera::CollisionEnabled)
        .field("TimeDuration", &AS_ActionCamera::TimeDuration)
        .field("timeTemp", &AS_ActionCamera::timeTemp)
        .field("timeSetByASK", &AS_ActionCamera::timeSetByASK)
        .field("timeScaleTarget", &AS_ActionCamera::timeScaleTarget)
        .field("SlowTimeDuration", &AS_ActionCamera::SlowTimeDuration)
        .field("slowtimeTemp", &AS_ActionCamera::slowtimeTemp)
        .field("LengthMult", &AS_ActionCamera::LengthMult)
        .field("CameraOffset", &AS_ActionCamera::CameraOffset)
        .field("Length", &AS_ActionCamera::Length)
        .field("PositionDamping", &AS_ActionCamera::PositionDamping)
        .field("GroundClearance", &AS_ActionCamera::GroundClearance)
        .field("TargetFill", &AS_ActionCamera::TargetFill)
        .field("HideWhileInAction", &AS_ActionCamera::HideWhileInAction)
        .op("setTarget", &AS_ActionCamera::setTarget)
        .op("ClearTarget", &AS_ActionCamera::ClearTarget);
}

Camera* AS_ActionCamera::camera() const {
    return object().getComponent<Camera>();
}

void AS_ActionCamera::onBegin() {
    goal_ = transform().position();
    // The action camera waits off until a shot calls for it.
    if (Camera* c = camera(); c && !InAction) c->setEnabled(false);
}

ActionCameraPreset* AS_ActionCamera::presetForBullet() const {
    // Tested while still signed, so -1 is refused rather than turned into a huge size_t.
    if (PresetIndex < 0 || PresetIndex >= int(Presets.size())) return nullptr;
    return Presets[size_t(PresetIndex)].get();
}

// With keep true only the goal moves and onLateFrame glides there; with false the camera also
// jumps at once.
void AS_ActionCamera::SetPosition(const vec3& position, bool keep) {
    goal_ = position;
    if (!keep) transform().setPosition(position);
}

// The framing offset is in the camera's own axes: x to its right, y up, z ahead.
void AS_ActionCamera::SetPositionDistance(const vec3& position, bool keep) {
    const Transform& t = transform();
    // The offset is scaled by the framing length as well: at a length of 5, an x of 0.5 means 2.5
    // m to the right and 5 m back. The lift follows world up, so y stays vertical when the camera
    // is tilted.
    const vec3 offset = t.right() * CameraOffset.x + kUp * CameraOffset.y + t.forward() * CameraOffset.z;
    SetPosition(position + (-t.forward() + offset) * framingLength(), keep);
}

// Beside a bullet the camera rides close; on a struck animal it backs off to show all of it.
float AS_ActionCamera::framingLength() const {
    const float length = Length * LengthMult;
    if (!HitTarget) return length;
    SceneObject* animal = ObjectLookAtRoot.get();
    const Camera* cam = camera();
    // Once the struck animal is gone its last measured framing still holds, so the camera does not
    // rush in close mid-shot.
    if (!animal || !cam || TargetFill <= 0) return std::max(length, struckLength_);
    float radius = 0;
    const vec3 centre = animal->transform().position();
    for (Collider* c : animal->getComponentsInChildren<Collider>(true)) {
        const vec3 at = c->transform().transformPoint(c->centre);
        float r = 0.3f;
        if (auto* b = dynamic_cast<BoxCollider*>(c)) r = 0.5f * glm::length(b->size);
        if (auto* s = dynamic_cast<SphereCollider*>(c)) r = s->radius;
        radius = std::max(radius, glm::distance(at, centre) + r);
    }
    const float halfFov = glm::radians(cam->fieldOfView) * 0.5f;
    // At distance d half the picture covers d * tan(halfFov), and the radius is to take TargetFill
    // of that. A radius of 1.5 m, a 60 degree view and a fill of 0.45 give about 5.8 m, which wins
    // over a length of 5.
    struckLength_ = radius / (TargetFill * std::tan(halfFov));
    return std::max(length, struckLength_);
}

vec3 AS_ActionCamera::clear(vec3 at) const {
    if (CollisionEnabled) {
        // Stay on this side of whatever stands between the target and the camera.
        const vec3 toGoal = at - lookAtPosition;
        const float dist = glm::length(toGoal);
        if (dist > 1e-3f) {
            auto hits = Physics::raycastAll(lookAtPosition, toGoal / dist, dist);
            float nearest = dist;
            for (const RaycastHit& h : hits)
                if (h.collider && !h.collider->isTrigger) nearest = std::min(nearest, h.distance);
            // Stops 0.2 m short of the surface, so a wall 3 m out gives 2.8 m. The floor of 0
            // keeps the camera from passing behind the target when the wall is nearer than that.
            if (nearest < dist) at = lookAtPosition + toGoal / dist * std::max(0.0f, nearest - 0.2f);
        }
    }
    // Never under the ground: the terrain below (or above) the camera's spot sets its floor.
    for (const RaycastHit& h : Physics::raycastAll(at + kUp * 500.0f, -kUp, 1000.0f))
        if (dynamic_cast<TerrainCollider*>(h.collider)) at.y = std::max(at.y, h.point.y + GroundClearance);
    return at;
}

void AS_ActionCamera::setTarget() {
    InAction = true;
    for (const Ref<Canvas>& c : HideWhileInAction)
        if (c && c->enabled()) {
            // Only canvases that were on are remembered, so ClearTarget does not show one that was
            // already hidden.
            c->setEnabled(false);
            hidden_.push_back(c);
        }
    Camera* mine = camera();
    for (Camera* c : scene().findComponents<Camera>())
        if (c != mine) {
            switchedOff_.push_back(Ref<Camera>(c));
            c->setEnabled(false);
        }
    if (mine) mine->setEnabled(true);
}

void AS_ActionCamera::ClearTarget() {
    InAction = false;
    ObjectLookAt = nullptr;
    Follow = false;
    if (Camera* mine = camera()) mine->setEnabled(false);
    // A camera or canvas may have gone during the shot, hence the test on each Ref. Emptying the
    // lists makes a second call switch nothing back on.
    for (auto& c : switchedOff_)
        if (c) c->setEnabled(true);
    switchedOff_.clear();
    for (auto& c : hidden_)
        if (c) c->setEnabled(true);
    hidden_.clear();
}

void AS_ActionCamera::ResetShot() {
    // A length left over would frame the next struck animal by the size of the last one if it
    // vanished before being measured.
    struckLength_ = 0;
    Detected = false;
    HitTarget = false;
    ObjectLookAtRoot = nullptr;
}

void AS_ActionCamera::onLateFrame() {
    const GameClock& clock = gameClock();
    const double now = clock.realtimeSinceStartup;

    // Stands ahead of the InAction test, so the easing runs for its own duration even after the
    // view was handed back. With the clock at 1 and a target of 0.2 it first asks for 0.6.
    if (timeSetByASK) {
        if (now >= slowtimeTemp + SlowTimeDuration) {
            timeScaleTarget = 1.0f;
            timeSetByASK = false;
        } else {
            // Halfway a frame; never against a pause or a level end that froze the clock.
            SlowMotion::set(clock.timeScale + (timeScaleTarget - clock.timeScale) * 0.5f, true);
        }
    }

    if (!InAction) return;
    if (now >= timeTemp + TimeDuration) {
        ClearTarget();
        return;
    }
    if (ObjectLookAt) lookAtPosition = ObjectLookAt->transform().position();
    if (Follow) SetPositionDistance(lookAtPosition, true);

    const vec3 goal = clear(goal_);
    // The exponential gives the same glide at any frame rate: a damping of 10 over 1/60 s closes
    // about 15% of the gap. Unscaled time keeps the camera moving at full speed in slow motion.
    const float k = 1.0f - std::exp(-PositionDamping * clock.unscaledDeltaTime);
    // The way there is kept clear too, not only the goal.
    transform().setPosition(clear(transform().position() + (goal - transform().position()) * k));
    const vec3 look = lookAtPosition - transform().position();
    // Facing is worked out from the place just reached. Right on top of the point there is no
    // direction to face, so the old rotation stays.
    if (glm::length(look) > 1e-4f) transform().setRotation(lookRotation(glm::normalize(look)));
}

}  // namespace ws
