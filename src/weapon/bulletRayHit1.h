// The far look-ahead on the bullet: deepens the slow motion while an animal zone lies ahead.
#pragma once

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace ws {

class bulletRayHit1 : public Component {
  public:
    bool runningDetect = false;  // an animal zone was seen ahead
    static Ref<bulletRayHit1> instance;

    static void reflect(TypeBuilder<bulletRayHit1>& t);
    void onBegin() override { instance = this; }
    void onPhysicsStep() override;
    void RunningDetected();
};

}  // namespace ws
