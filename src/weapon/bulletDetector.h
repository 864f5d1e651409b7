// The detector hub of the gameplay scene: one place where the bullet's detectors ask for slow
// motion, and where scene bindings reach the follow flag and the preset.
#pragma once

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace ws {

class AS_ActionPreset;
class TimeManagerB;

class bulletDetector : public Component {
  public:
    Ref<AS_ActionPreset> ActionPresets;
    Ref<TimeManagerB> time;
    bool folowChkSecond = false;

    static Ref<bulletDetector> instance;

    static void reflect(TypeBuilder<bulletDetector>& t);
    void onBegin() override;

    void slowMotionNow(float timeValue, float duration);
    void TimeReset();
    void chkFunction();
    void Inetialize();
};

}  // namespace ws
