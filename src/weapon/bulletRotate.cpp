/*
 * Turns the object about its own z axis, scaled by game time so the rate does not depend on the
 * frame rate.
 */
#include "weapon/bulletRotate.h"

#include "platform/core/engine.h"

namespace ws {

void bulletRotate::onFrame() {
    transform().rotate(vec3(0.0f, 0.0f, 1000.0f * gameClock().deltaTime), Space::Self);
}

}  // namespace ws
