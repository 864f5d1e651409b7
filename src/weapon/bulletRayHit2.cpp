#include "weapon/bulletRayHit2.h"

#include "platform/kit/as_bullet.h"
#include "platform/kit/as_bullet_hiter.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "weapon/Gun.h"
#include "weapon/TimeManagerB.h"
#include "weapon/bulletDetector.h"
#include "weapon/follow.h"

namespace ws {

void bulletRayHit2::reflect(TypeBuilder<bulletRayHit2>& t) {
    t.field("hitTarget", &bulletRayHit2::hitTarget).op("HittingDetect", &bulletRayHit2::HittingDetect);
}

void bulletRayHit2::onPhysicsStep() {
    const AS_Bullet* flight = object().getComponent<AS_Bullet>();
    if (follow::followChk && !hitTarget && !(flight && flight->done())) HittingDetect();
}

void bulletRayHit2::HittingDetect() {
    // The strike message, which the bullet sends to all of it, has this name too; either way
    // only the bullet camera's bullet slows time.
    if (!Gun::follows(object())) return;
    auto hit = Physics::raycast(transform().position(), transform().forward(), 10.0f);
    if (!hit) return;
    if (hit->collider && hit->collider->object().getComponent<AS_BulletHiter>()) {
        if (bulletDetector* hub = bulletDetector::instance.get())
            if (hub->time) hub->time->DoSlowotion(0.05f, 400.0f);
        hitTarget = true;
    } else {
        follow::followChk = false;
    }
}

}  // namespace ws
