#include "weapon/BulletFollower.h"

#include "platform/core/engine.h"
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

// Rides beside the bullet, a little behind and to its right, looking at `lookAt`.
void BulletFollower::frameAlongside(SceneObject& bullet, SceneObject& lookAt) {
    AS_ActionCamera& c = *ActionCam;
    c.ObjectLookAt = &lookAt;
    c.Follow = true;
    c.TimeDuration = 2.0f;
    c.timeTemp = now();
    c.CollisionEnabled = true;
    c.setTarget();
    c.timeSetByASK = true;
    c.timeScaleTarget = 0.015f;
    c.SlowTimeDuration = 10.0f;
    c.slowtimeTemp = now();
    c.LengthMult = 0.2f;
    const Transform& b = bullet.transform();
    c.SetPosition(b.position() + b.right() * ZoomMulti - b.forward() * ZoomMulti, c.Detected);
    c.CameraOffset = vec3(1, 0, 0);
}

void BulletFollower::FirstDetected(SceneObject& bullet, AS_BulletHiter& target, const vec3& point) {
    if (!ActionCam) return;
    if (!ActionCam->InAction) frameAlongside(bullet, bullet);
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void BulletFollower::TargetDetected(SceneObject& bullet, AS_BulletHiter& target, const vec3& point) {
    if (!ActionCam) return;
    if (!ActionCam->HitTarget) frameAlongside(bullet, target.object());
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
    c.lookAtPosition = point;
    c.SetPositionDistance(point, true);
    AS_ActionPreset::TargetHited(bullet, target, point);
}

}  // namespace ws
