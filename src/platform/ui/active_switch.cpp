/*
 * Switches scene objects on and off: an object's own state through reflected operations, or a list
 * of others while a panel is active.
 */
#include "platform/ui/active_switch.h"

#include "platform/core/scene_object.h"

namespace ws {

void ActiveSwitch::reflect(TypeBuilder<ActiveSwitch>& t) {
    t.op("Activate", &ActiveSwitch::Activate).op("Deactivate", &ActiveSwitch::Deactivate);
}

void ActiveSwitch::Activate() {
    object().setActive(true);
}

void ActiveSwitch::Deactivate() {
    object().setActive(false);
}

void CoveringPanel::reflect(TypeBuilder<CoveringPanel>& t) {
    t.field("covered", &CoveringPanel::covered);
}

void CoveringPanel::onActivate() {
    hidden_.clear();
    for (const Ref<SceneObject>& o : covered)
        if (o && o->activeSelf()) {
            // Objects that were already off are not recorded, so closing the panel leaves them
            // off.
            o->setActive(false);
            hidden_.push_back(o);
        }
}

void CoveringPanel::onDeactivate() {
    for (const Ref<SceneObject>& o : hidden_)
        if (o) o->setActive(true);
    hidden_.clear();
}

}  // namespace ws
