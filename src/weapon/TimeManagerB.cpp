#include "weapon/TimeManagerB.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/kit/slow_motion.h"

namespace ws {

void TimeManagerB::reflect(TypeBuilder<TimeManagerB>& t) {
    t.field("slowDownFactor", &TimeManagerB::slowDownFactor)
        .field("slowDownLength", &TimeManagerB::slowDownLength);
}

void TimeManagerB::DoSlowotion(float timeValue, float duration) {
    slowDownFactor = timeValue;
    slowDownLength = duration;
    SlowMotion::set(timeValue, true);
}

// The ramp only lifts a slow motion of its own: at normal speed it would drag the game down to
// 0.5, and a pause or a level end must keep the clock where they froze it.
void TimeManagerB::onFrame() {
    const GameClock& c = gameClock();
    if (!SlowMotion::owns() || c.timeScale >= 1.0f || slowDownLength <= 0) return;
    const float next = std::clamp(c.timeScale + c.unscaledDeltaTime / slowDownLength, 0.000001f, 0.5f);
    SlowMotion::set(next, false);
}

}  // namespace ws
