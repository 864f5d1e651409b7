/*
 * Raises the follow flag whenever a bullet detects a zone, then passes the event to the base
 * preset. The flag is static and shared with the aiming ray, the look-aheads and the strike
 * handler, so it belongs to no single bullet.
 */
#include "weapon/follow.h"

#include "platform/core/registry.h"

namespace ws {

bool follow::followChk = false;
bool follow::rotationChk = false;

void follow::reflect(TypeBuilder<follow>& t) {
    t.inherits<AS_ActionPreset>()
        .staticField("followChk", &follow::followChk)
        .staticField("rotationChk", &follow::rotationChk);
}

void follow::Shoot(SceneObject& bullet) {
    AS_ActionPreset::Shoot(bullet);
}

void follow::FirstDetected(SceneObject& bullet, AS_BulletHiter& target, const vec3& point) {
    // Raised before the base call, so whatever that call sets off already finds the flag up.
    followChk = true;
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void follow::TargetDetected(SceneObject& bullet, AS_BulletHiter& target, const vec3& point) {
    followChk = true;
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void follow::TargetHited(SceneObject& bullet, AS_BulletHiter& target, const vec3& point) {
    AS_ActionPreset::TargetHited(bullet, target, point);
}

}  // namespace ws
