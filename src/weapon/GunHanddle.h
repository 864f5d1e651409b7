// The rifle holder: owns the rifles of the gameplay scene and forwards the controls to the
// current one.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace ws {

class Camera;
class Slider;
class Gun;

class GunHanddle : public Component {
public:
    Ref<Camera> FPScamera;
    std::vector<Ref<Gun>> Guns;
    int GunIndex = 0;
    Ref<Gun> CurrentGun;
    Ref<Slider> mainSlider;

    static void reflect(TypeBuilder<GunHanddle>& t);
    void onBegin() override;

    void Shoot();
    void Zoom();
    void ZoomToggle();
    void ZoomAdjust(int delta);
    void OffsetAdjust(float x, float y);
    void Reload();
    void HoldBreath(int value);  // 1 breathing, 0 holding the breath
    void SwitchGun(int index);
    void SwitchGun();  // the next rifle, wrapping
    void Hide() {}
};

}  // namespace ws
