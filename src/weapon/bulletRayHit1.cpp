/*
 * Looks 40 m ahead of the bullet at each physics step while the follow flag is up. When the first
 * thing met is an animal zone it asks for a time scale of 0.01; when it is anything else it lowers
 * the flag, which also stops bulletRayHit2.
 */
#include "weapon/bulletRayHit1.h"

#include "platform/kit/as_bullet.h"
#include "platform/kit/as_bullet_hiter.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "weapon/Gun.h"
#include "weapon/TimeManagerB.h"
#include "weapon/bulletDetector.h"
#include "weapon/follow.h"

namespace ws {

Ref<bulletRayHit1> bulletRayHit1::instance;

void bulletRayHit1::reflect(TypeBuilder<bulletRayHit1>& t) {
    t.field("runningDetect", &bulletRayHit1::runningDetect)
        .staticField("instance", &bulletRayHit1::instance)
        .op("RunningDetected", &bulletRayHit1::RunningDetected);
}

void bulletRayHit1::onPhysicsStep() {
    const AS_Bullet* flight = object().getComponent<AS_Bullet>();
    if (follow::followChk && !(flight && flight->done())) RunningDetected();
}

void bulletRayHit1::RunningDetected() {
    if (!Gun::follows(object())) return;  // only the bullet camera's bullet slows time
    auto hit = Physics::raycast(transform().position(), transform().forward(), 40.0f);
    // Open air is no verdict: the flag stays up and the next step looks again.
    if (!hit) return;
    if (hit->collider && hit->collider->object().getComponent<AS_BulletHiter>()) {
        if (bulletDetector* hub = bulletDetector::instance.get())
            if (hub->time) hub->time->DoSlowotion(0.01f, 400.0f);
        // Not tested before the ray, so the request repeats at each step that still sees a zone.
        runningDetect = true;
    } else {
        follow::followChk = false;
    }
}

}  // namespace ws
