/*
 * Passes a bullet's hit on to the animal's DamageManager, then to the kit base. The manager is the
 * one already set or else the one on RootObject; without either, the hit keeps its sound and base
 * handling but costs no hit points.
 */
#include "animals/hit_zone.h"

#include "animals/DamageManager.h"
#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "platform/kit/as_bullet.h"

namespace ws {

void HitZone::reflect(TypeBuilder<HitZone>& t) {
    t.inherits<AS_BulletHiter>()
        .field("Suffix", &HitZone::Suffix)
        .field("DamageMult", &HitZone::DamageMult)
        .field("damageManage", &HitZone::damageManage);
}

void HitZone::onBegin() {
    if (!damageManage && RootObject) damageManage = RootObject->getComponent<DamageManager>();
}

void HitZone::OnHit(const RaycastHit& hit, AS_Bullet& bullet) {
    const float distance = glm::distance(bullet.shootPosition(), hit.point);
    if (damageManage) {
        // The cast drops the fraction: 25 times 1.5 is 37.5 and deals 37.
        const int damage = int(DamageMult * float(bullet.Damage));
        const vec3 velocity = bullet.transform().forward() * float(bullet.HitForce);
        damageManage->ApplyDamage(damage, velocity, distance, Suffix);
    }
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
}

}  // namespace ws
