// The body zone of an animal: ×1.0 damage, dead-body variant 0.
#pragma once

#include "animals/hit_zone.h"

namespace ws {

class Hit_Body : public HitZone {
  public:
    Hit_Body() : HitZone(0, 1.0f) {}
    static void reflect(TypeBuilder<Hit_Body>& t) { t.template inherits<HitZone>(); }
};

}  // namespace ws
