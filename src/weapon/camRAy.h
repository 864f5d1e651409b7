// The aiming ray from the view camera: colours the aiming mark, names the zone under the
// crosshair and shows its distance. It is also a preset that passes on first detections only.
#pragma once

#include "weapon/AS_ActionPreset.h"

namespace ws {

class Image;
class Text;

class camRAy : public AS_ActionPreset {
  public:
    Ref<Image> simpleAim;
    Ref<Text> showDistance;
    Ref<Text> BodyDetectiontext;

    static void reflect(TypeBuilder<camRAy>& t);
    void onFrame() override;

    void Shoot(SceneObject&) override {}
    void TargetDetected(SceneObject&, AS_BulletHiter&, const vec3&) override {}
    void TargetHited(SceneObject&, AS_BulletHiter&, const vec3&) override {}
    void OnBulletDestroy() override {}
};

}  // namespace ws
