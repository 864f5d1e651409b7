/*
 * Casts one ray ahead of the followed bullet and sorts the result three ways: a zone slows time,
 * open air changes nothing, and anything else lowers the shared follow flag.
 */
#include "weapon/bullet_look_ahead.h"

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/kit/as_bullet_hiter.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "weapon/Gun.h"
#include "weapon/TimeManagerB.h"
#include "weapon/bulletDetector.h"
#include "weapon/follow.h"

namespace ws {

bool lookAheadForZone(Component& onBullet, float reachMetres, float timeScale) {
    if (!Gun::follows(onBullet.object())) return false;
    auto hit = Physics::raycast(onBullet.transform().position(), onBullet.transform().forward(), reachMetres);
    if (!hit) return false;
    if (hit->collider && hit->collider->object().getComponent<AS_BulletHiter>()) {
        if (bulletDetector* hub = bulletDetector::instance.get())
            if (hub->time) hub->time->DoSlowotion(timeScale, 400.0f);
        // Reports the zone, not the slowing: it is true even when no hub or time manager was there
        // to ask.
        return true;
    }
    follow::followChk = false;
    return false;
}

}  // namespace ws
