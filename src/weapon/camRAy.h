// The aiming ray from the view camera: colours the aiming mark, names the zone under the
// crosshair and shows its distance. It is also a preset that passes on first detections only.
#pragma once

#include <memory>

#include "weapon/AS_ActionPreset.h"

namespace ws {

class Image;
class Text;
class Sprite;

class camRAy : public AS_ActionPreset {
  public:
    Ref<Image> simpleAim;
    // The mark's shape on a zone, for players who cannot tell its red from its green; off a zone
    // it has the shape it had when the ray began.
    std::shared_ptr<Sprite> onZoneMark;
    Ref<Text> showDistance;
    Ref<Text> BodyDetectiontext;

    static void reflect(TypeBuilder<camRAy>& t);
    void onBegin() override;
    void onFrame() override;

    void Shoot(SceneObject&) override {}
    void TargetDetected(SceneObject&, AS_BulletHiter&, const vec3&) override {}
    void TargetHited(SceneObject&, AS_BulletHiter&, const vec3&) override {}
    void OnBulletDestroy() override {}

  private:
    void markOnZone(bool on);
    std::shared_ptr<Sprite> offZoneMark_;
};

}  // namespace ws
