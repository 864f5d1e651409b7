// The near look-ahead on the bullet: slows time once when an animal zone is within reach.
#pragma once

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace ws {

class bulletRayHit2 : public Component {
  public:
    bool hitTarget = false;  // a zone was seen within reach; the ray stops once true

    static void reflect(TypeBuilder<bulletRayHit2>& t);
    void onPhysicsStep() override;
    void HittingDetect();
};

}  // namespace ws
