/*
 * Advances a fill by an eighth of deltaTime per frame and acts once it reaches 1.
 */
#include "hud/fillimage.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace ws {

void fillimage::reflect(TypeBuilder<fillimage>& t) {
    t.field("image", &fillimage::image).field("ItemsToDisable", &fillimage::ItemsToDisable);
}

void fillimage::onFrame() {
    if (!image) return;
    image->fillAmount += gameClock().deltaTime * 0.125f;
    if (image->fillAmount < 1) return;
    object().setActive(false);
    // Without this reset the next showing would count as full on its first frame.
    image->fillAmount = 0;
    for (const Ref<SceneObject>& o : ItemsToDisable)
        if (o) o->setActive(false);
}

}  // namespace ws
