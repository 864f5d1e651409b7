#include "platform/kit/slow_motion.h"

#include "platform/core/engine.h"

namespace ws::SlowMotion {

namespace {
// The engine and the value of the last write; a new engine (a new run, a test) starts unclaimed.
const Engine* claimEngine = nullptr;
float claimValue = 0;
}  // namespace

bool owns() {
    return Engine::exists() && claimEngine == &Engine::current() && gameClock().timeScale == claimValue;
}

bool mayAct() {
    return Engine::exists() && (gameClock().timeScale == 1.0f || owns());
}

bool set(float timeScale, bool physicsStep) {
    if (!mayAct()) return false;
    GameClock& c = gameClock();
    c.timeScale = timeScale;
    if (physicsStep) c.fixedDeltaTime = c.timeScale * 0.02f;
    // Normal speed is nobody's claim: whoever freezes the clock next may do so freely.
    claimEngine = timeScale == 1.0f ? nullptr : &Engine::current();
    claimValue = c.timeScale;
    return true;
}

bool release() {
    if (!owns()) return gameClock().timeScale == 1.0f;
    gameClock().timeScale = 1.0f;
    claimEngine = nullptr;
    return true;
}

}  // namespace ws::SlowMotion
