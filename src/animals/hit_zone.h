// The damage-dealing hit zones share one body: a zone turns the bullet's damage into damage to
// its animal with its own multiplier, naming the dead-body variant for a killing hit.
#pragma once

#include "platform/core/reflect.h"
#include "platform/kit/as_bullet_hiter.h"

namespace ws {

class DamageManager;

class HitZone : public AS_BulletHiter {
  public:
    int Suffix = 0;           // dead-body variant of a killing hit; 2 also earns the score bonus
    float DamageMult = 1.0f;  // times the bullet's damage
    Ref<DamageManager> damageManage;

    static void reflect(TypeBuilder<HitZone>& t);
    void onBegin() override;
    void OnHit(const RaycastHit& hit, AS_Bullet& bullet) override;

  protected:
    HitZone(int suffix, float mult) : Suffix(suffix), DamageMult(mult) {}
};

}  // namespace ws
