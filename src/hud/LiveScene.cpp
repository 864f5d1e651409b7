/*
 * Swaps the listed objects and the camera: activation turns the objects on and the camera off,
 * deactivation reverses both. Unset references are skipped on either side.
 */
#include "hud/LiveScene.h"

#include "platform/core/scene_object.h"

namespace ws {

void LiveScene::reflect(TypeBuilder<LiveScene>& t) {
    t.field("live", &LiveScene::live).field("Camera1", &LiveScene::Camera1);
}

void LiveScene::onActivate() {
    for (const Ref<SceneObject>& o : live)
        if (o) o->setActive(true);
    if (Camera1) Camera1->setActive(false);
}

void LiveScene::onDeactivate() {
    for (const Ref<SceneObject>& o : live)
        if (o) o->setActive(false);
    if (Camera1) Camera1->setActive(true);
}

}  // namespace ws
