#include "platform/kit/as_action_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/kit/slow_motion.h"
#include "platform/physics/colliders.h"
#include "platform/render/camera.h"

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
    if (PresetIndex < 0 || PresetIndex >= int(Presets.size())) return nullptr;
    return Presets[size_t(PresetIndex)].get();
}

void AS_ActionCamera::SetPosition(const vec3& position, bool keep) {
    goal_ = position;
    if (!keep) transform().setPosition(position);
}

void AS_ActionCamera::SetPositionDistance(const vec3& position, bool keep) {
    SetPosition(position + (-transform().forward() + CameraOffset) * Length * LengthMult, keep);
}

void AS_ActionCamera::setTarget() {
    InAction = true;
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
    for (auto& c : switchedOff_)
        if (c) c->setEnabled(true);
    switchedOff_.clear();
}

void AS_ActionCamera::ResetShot() {
    Detected = false;
    HitTarget = false;
    ObjectLookAtRoot = nullptr;
}

void AS_ActionCamera::onLateFrame() {
    const GameClock& clock = gameClock();
    const double now = clock.realtimeSinceStartup;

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

    vec3 goal = goal_;
    if (CollisionEnabled) {
        // Stay on this side of whatever stands between the target and the goal.
        const vec3 toGoal = goal - lookAtPosition;
        const float dist = glm::length(toGoal);
        if (dist > 1e-3f)
            if (auto hit = Physics::raycast(lookAtPosition, toGoal / dist, dist);
                hit && hit->object && !hit->collider->isTrigger)
                goal = hit->point - toGoal / dist * 0.2f;
    }
    const float k = 1.0f - std::exp(-PositionDamping * clock.unscaledDeltaTime);
    transform().setPosition(transform().position() + (goal - transform().position()) * k);
    const vec3 look = lookAtPosition - transform().position();
    if (glm::length(look) > 1e-4f) transform().setRotation(lookRotation(glm::normalize(look)));
}

}  // namespace ws
