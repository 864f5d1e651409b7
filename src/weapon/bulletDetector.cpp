/*
 * Publishes one instance through a static reference and hands slow-motion requests to the time
 * manager and start-up to the preset. The bullet's look-aheads and strike handler reach the time
 * manager through that instance and test both references first, since either may be unset.
 */
#include "weapon/bulletDetector.h"

#include "platform/core/registry.h"
#include "weapon/AS_ActionPreset.h"
#include "weapon/TimeManagerB.h"
#include "weapon/follow.h"

namespace ws {

Ref<bulletDetector> bulletDetector::instance;

void bulletDetector::reflect(TypeBuilder<bulletDetector>& t) {
    t.field("ActionPresets", &bulletDetector::ActionPresets)
        .field("time", &bulletDetector::time)
        .field("folowChkSecond", &bulletDetector::folowChkSecond)
        .staticField("instance", &bulletDetector::instance)
        .op("TimeReset", &bulletDetector::TimeReset)
        .op("chkFunction", &bulletDetector::chkFunction)
        .op("Inetialize", &bulletDetector::Inetialize);
}

void bulletDetector::onBegin() {
    // The last one to begin replaces an earlier instance.
    instance = this;
    Inetialize();
}

void bulletDetector::slowMotionNow(float timeValue, float duration) {
    if (time) time->DoSlowotion(timeValue, duration);
}

void bulletDetector::TimeReset() {
    slowMotionNow(1.0f, 0.1f);
}

void bulletDetector::chkFunction() {
    // Copies the value set in the scene, so with the default false this call ends following.
    follow::followChk = folowChkSecond;
}

void bulletDetector::Inetialize() {
    if (ActionPresets) ActionPresets->Initialize();
}

}  // namespace ws
