#include "weapon/BulletFollower.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/kit/as_bullet.h"
#include "platform/kit/as_bullet_hiter.h"
#include "platform/kit/slow_motion.h"

namespace ws {

namespace {
double now() {
    return gameClock().realtimeSinceStartup;
}
}  // namespace

void BulletFollower::reflect(TypeBuilder<BulletFollower>& t) {
    t.inherits<AS_ActionPreset>().field("ZoomMulti", &BulletFollower::ZoomMulti);
}

void BulletFollower::Shoot(SceneObject& bullet) {
    if (!ActionCam) return;
    ActionCam->ResetShot();  // a new bullet: the last one's detections and strike are done with
    ActionCam->InAction = false;
    ActionCam->ObjectLookAt = &bullet;
    ActionCam->SetPosition(bullet.transform().position(), false);
    AS_ActionPreset::Shoot(bullet);
}

// Rides beside the bullet, a little behind and to its right, looking at `lookAt`, until the
// bullet reaches `point`: at a time scale of 0.015 a bullet takes several real seconds for a hundred
// metres, and a ride of two seconds handed the view back to the rifle in mid-flight.
void BulletFollower::frameAlongside(SceneObject& bullet, SceneObject& lookAt, const vec3& point) {
    AS_ActionCamera& c = *ActionCam;
    c.ObjectLookAt = &lookAt;
    c.Follow = true;
    c.timeScaleTarget = 0.015f;
    c.SlowTimeDuration = 10.0f;
    const auto* flight = bullet.getComponent<AS_Bullet>();
    const float speed = flight ? flight->MuzzleVelocity * c.timeScaleTarget : 0.0f;
    const float ride = speed > 0 ? glm::distance(bullet.transform().position(), point) / speed + 0.3f : 0.0f;
    c.TimeDuration = std::clamp(ride, 2.0f, c.SlowTimeDuration);
    c.timeTemp = now();
    c.CollisionEnabled = true;
    c.setTarget();
    c.timeSetByASK = true;
    c.slowtimeTemp = now();
    c.LengthMult = 0.2f;
    const Transform& b = bullet.transform();
    c.SetPosition(b.position() + b.right() * ZoomMulti - b.forward() * ZoomMulti, c.Detected);
    c.CameraOffset = vec3(1, 0, 0);
}

void BulletFollower::FirstDetected(SceneObject& bullet, AS_BulletHiter& target, const vec3& point) {
    if (!ActionCam) return;
    if (!ActionCam->InAction) frameAlongside(bullet, bullet, point);
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void BulletFollower::TargetDetected(SceneObject& bullet, AS_BulletHiter& target, const vec3& point) {
    if (!ActionCam) return;
    if (!ActionCam->HitTarget) {
        frameAlongside(bullet, target.object(), point);
        // A second before the strike the camera turns to the animal, from far enough to show it.
        ActionCam->LengthMult = 0.8f;
    }
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void BulletFollower::TargetHited(SceneObject& bullet, AS_BulletHiter& target, const vec3& point) {
    if (!ActionCam) return;
    AS_ActionCamera& c = *ActionCam;
    c.TimeDuration = 2.0f;
    c.timeTemp = now();
    c.CollisionEnabled = true;
    c.setTarget();
    c.ObjectLookAt = nullptr;
    c.timeSetByASK = true;
    c.timeScaleTarget = 0.5f;
    SlowMotion::set(0.5f, false);  // at once, unless the clock is frozen by a pause or a level end
    c.SlowTimeDuration = 1.6f;
    c.slowtimeTemp = now();
    c.Follow = true;
    // The framing offset is in the camera's own axes, so the camera circles what it frames: beside
    // the bullet that is the ride's side view; on the struck animal a slow turn of about 30 degrees
    // a second, where the ride's offset spun it round in a second.
    c.CameraOffset = vec3(0.05f, 0, 0);
    c.lookAtPosition = point;
    c.SetPositionDistance(point, true);
    AS_ActionPreset::TargetHited(bullet, target, point);
}

}  // namespace ws
