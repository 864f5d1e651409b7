/*
 * Passes this component's own activation and deactivation on to the native object, if one is set.
 */
#include "hud/nativeFollow.h"

#include "platform/core/scene_object.h"

namespace ws {

void nativeFollow::reflect(TypeBuilder<nativeFollow>& t) {
    t.field("native", &nativeFollow::native);
}

void nativeFollow::onActivate() {
    if (native) native->setActive(true);
}

void nativeFollow::onDeactivate() {
    if (native) native->setActive(false);
}

}  // namespace ws
