#include "weapon/bulletRayHit2.h"

#include "platform/core/registry.h"
#include "platform/kit/as_bullet.h"
#include "weapon/bullet_look_ahead.h"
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
    if (lookAheadForZone(*this, 10.0f, 0.05f)) hitTarget = true;
}

}  // namespace ws
