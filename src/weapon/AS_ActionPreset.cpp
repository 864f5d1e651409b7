/*
 * Turns bullet events into state on the scene's action camera: a detection gives it something to
 * look at, a strike gives it the point hit, and a bullet that ends without a strike clears its
 * target.
 */
#include "weapon/AS_ActionPreset.h"

#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/kit/as_bullet_hiter.h"
#include "weapon/bulletDetector.h"

namespace ws {

void AS_ActionPreset::reflect(TypeBuilder<AS_ActionPreset>& t) {
    t.field("ActionCam", &AS_ActionPreset::ActionCam)
        .field("cam", &AS_ActionPreset::cam)
        .op("Initialize", &AS_ActionPreset::Initialize);
}

void AS_ActionPreset::Initialize() {
    // Looks up only empty references, so ones already set are kept and repeated calls change
    // nothing.
    if (!ActionCam) ActionCam = scene().findComponent<AS_ActionCamera>();
    if (!cam) cam = scene().findComponent<bulletDetector>();
}

void AS_ActionPreset::Shoot(SceneObject&) {}

void AS_ActionPreset::FirstDetected(SceneObject&, AS_BulletHiter& target, const vec3&) {
    if (!cam || !ActionCam) return;
    ActionCam->Detected = true;
    ActionCam->ObjectLookAtRoot = target.RootObject;
}

void AS_ActionPreset::TargetDetected(SceneObject& bullet, AS_BulletHiter& target, const vec3& point) {
    // The qualified name bypasses virtual dispatch: a subclass's own FirstDetected is not run from
    // here.
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AS_ActionPreset::TargetHited(SceneObject&, AS_BulletHiter&, const vec3& point) {
    if (!cam || !ActionCam) return;
    ActionCam->HitTarget = true;
    ActionCam->PositionHit = point;
}

void AS_ActionPreset::OnBulletDestroy() {
    // After a strike the target and time scale stay as they are; only a miss asks for time scale
    // 1.
    if (!ActionCam || ActionCam->HitTarget) return;
    ActionCam->ClearTarget();
    ActionCam->timeSetByASK = true;
    ActionCam->timeScaleTarget = 1.0f;
}

}  // namespace ws
