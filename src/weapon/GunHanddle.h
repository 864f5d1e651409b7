// The rifle holder: owns the rifles of the gameplay scene and forwards the controls to the
// current one. The rifles are templates that know only themselves; at begin the holder hands each
// the scene's shared parts (the view camera, aiming mark, crosshairs, zoom slider and the bullet
// camera's follow camera, rifle camera, start and end points and time manager) unless the rifle
// has its own.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace ws {

class Camera;
class Image;
class Slider;
class Gun;
class TimeManagerB;

class GunHanddle : public Component {
  public:
    Ref<Camera> FPScamera;
    std::vector<Ref<Gun>> Guns;
    int GunIndex = 0;
    Ref<Gun> CurrentGun;
    Ref<Slider> mainSlider;
    // Handed to every rifle at begin.
    Ref<Image> simpleAim;
    std::vector<Ref<Image>> crossHairOwnUse;
    Ref<Camera> followCam;
    Ref<Camera> gunCam;
    Ref<SceneObject> followInitialPosition;
    Ref<SceneObject> followCamEndPosition;
    Ref<TimeManagerB> time;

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
