// An overlay camera that zooms with the scope: every frame it takes the main view's field of view.
#pragma once

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace ws {

class Camera;

class ThermalCamView : public Component {
  public:
    static void reflect(TypeBuilder<ThermalCamView>& t);

    Ref<Camera> NormalCam;

    // After every onFrame, so the overlay shows the zoom the rifle eased to in this very frame.
    void onLateFrame() override;
};

}  // namespace ws
