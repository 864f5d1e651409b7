// A target of the practice range: a plate or an animal silhouette at a set distance. A bullet's
// strike is measured from the real flight (the distance from the muzzle, the fall below the line
// of aim, the time) and told by the range; it pays nothing.
#pragma once

#include "platform/core/reflect.h"
#include "platform/kit/as_bullet_hiter.h"

namespace ws {

class RangeTarget : public AS_BulletHiter {
  public:
    static void reflect(TypeBuilder<RangeTarget>& t);

    int Distance = 100;  // metres, as the lane is marked
    int Hits = 0;        // strikes taken

    void OnHit(const RaycastHit& hit, AS_Bullet& bullet) override;
};

}  // namespace ws
