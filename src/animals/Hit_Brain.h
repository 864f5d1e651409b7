// The brain zone of an animal: ×3.0 damage, dead-body variant 2.
#pragma once

#include "animals/hit_zone.h"

namespace ws {

class Hit_Brain : public HitZone {
  public:
    Hit_Brain() : HitZone(2, 3.0f) {}
    static void reflect(TypeBuilder<Hit_Brain>& t) { t.template inherits<HitZone>(); }
};

}  // namespace ws
