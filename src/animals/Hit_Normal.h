// A surface of an animal that deals no damage: a hit sound and the impact effect only.
#pragma once

#include "platform/core/registry.h"
#include "platform/kit/as_bullet_hiter.h"

namespace ws {

class Hit_Normal : public AS_BulletHiter {
  public:
    static void reflect(TypeBuilder<Hit_Normal>& t) { t.template inherits<AS_BulletHiter>(); }
    void OnHit(const RaycastHit& hit, AS_Bullet& bullet) override {
        AddAudio(hit.point);
        AS_BulletHiter::OnHit(hit, bullet);
    }
};

}  // namespace ws
