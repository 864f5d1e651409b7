#include "weapon/bulletRayHit1.h"

#include "platform/core/registry.h"
#include "platform/kit/as_bullet.h"
#include "weapon/bullet_look_ahead.h"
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
    if (lookAheadForZone(*this, 40.0f, 0.01f)) runningDetect = true;
}

}  // namespace ws
