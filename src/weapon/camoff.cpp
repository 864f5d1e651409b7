/*
 * Deactivates the object; onBegin schedules this by its registered name.
 */
#include "weapon/camoff.h"

#include "platform/core/scene_object.h"

namespace ws {

void camoff::Off() {
    object().setActive(false);
}

}  // namespace ws
