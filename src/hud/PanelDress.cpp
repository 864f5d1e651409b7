/*
 * Switches on the advert slot and the listed objects, skipping unset references.
 */
#include "hud/PanelDress.h"

#include "platform/core/scene_object.h"

namespace ws {

void PanelDress::onBegin() {
    if (ADS) ADS->setActive(true);
    for (const Ref<SceneObject>& o : ItemstoDisable)
        if (o) o->setActive(true);
}

}  // namespace ws
