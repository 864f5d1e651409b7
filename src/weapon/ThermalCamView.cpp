/*
 * Copies the field of view of NormalCam to the Camera on this same object, doing nothing if either
 * is missing.
 */
#include "weapon/ThermalCamView.h"

#include "platform/core/scene_object.h"
#include "platform/render/camera.h"

namespace ws {

void ThermalCamView::reflect(TypeBuilder<ThermalCamView>& t) {
    t.field("NormalCam", &ThermalCamView::NormalCam);
}

void ThermalCamView::onLateFrame() {
    if (Camera* mine = object().getComponent<Camera>(); mine && NormalCam)
        mine->fieldOfView = NormalCam->fieldOfView;
}

}  // namespace ws
