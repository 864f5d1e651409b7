// The rifle shop's camera: the shown rifle turns on its stand, a horizontal drag spins it, and
// five part buttons fly the camera to the butt, body, magazine, scope or muzzle and back.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace ws {

class CameraLookSc : public Component {
  public:
    static void reflect(TypeBuilder<CameraLookSc>& t);

    Ref<SceneObject> gun;  // the rifle stand that turns
    // Camera stand-points of the part views and the points they look at.
    Ref<SceneObject> backBut, body, mag, scope, muzzle;
    Ref<SceneObject> backbuLook, bodyLook, magLook, scopeLook, muzzleLook;
    Ref<SceneObject> targetPos, targetLook;  // the current stand-point and look point
    Ref<SceneObject> allPos, allLook;        // reserved
    bool rotate = true;                      // turntable; false: a part view
    int32_t horizontalValue = 0;             // this frame's drag, cut to whole axis units
    float speed = 1;                         // turn direction, +1 or -1

    void onBegin() override;
    void onFrame() override;
    void onLateFrame() override;

    void ButtFun();
    void bodyFun();
    void MagFun();
    void scopeFun();
    void MuzzleFun();
    void Back();

  private:
    void view(const Ref<SceneObject>& stand, const Ref<SceneObject>& look);
};

}  // namespace ws
