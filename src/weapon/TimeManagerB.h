// The slow-motion time manager: sets a slow time scale and ramps it back up toward 0.5 over
// slowDownLength real seconds per unit of scale.
#pragma once

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace ws {

class TimeManagerB : public Component {
  public:
    float slowDownFactor = 0.05f;  // the time scale last asked for
    float slowDownLength = 2.0f;   // real seconds the ramp takes to add 1 to the time scale

    static void reflect(TypeBuilder<TimeManagerB>& t);
    void onFrame() override;
    void DoSlowotion(float timeValue, float duration);
};

}  // namespace ws
