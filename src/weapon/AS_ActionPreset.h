// The base of the action-camera presets: records what a bullet detected and struck on the scene's
// action camera.
#pragma once

#include "platform/core/reflect.h"
#include "platform/kit/as_action_camera.h"

namespace ws {

class bulletDetector;

class AS_ActionPreset : public ActionCameraPreset {
  public:
    Ref<AS_ActionCamera> ActionCam;
    Ref<bulletDetector> cam;

    static void reflect(TypeBuilder<AS_ActionPreset>& t);
    void onBegin() override { Initialize(); }
    // Finds the scene's action camera and detector hub.
    void Initialize();

    void Shoot(SceneObject& bullet) override;
    void FirstDetected(SceneObject& bullet, AS_BulletHiter& target, const vec3& point) override;
    void TargetDetected(SceneObject& bullet, AS_BulletHiter& target, const vec3& point) override;
    void TargetHited(SceneObject& bullet, AS_BulletHiter& target, const vec3& point) override;
    void OnBulletDestroy() override;
};

}  // namespace ws
