// The follow preset: a bullet that sees an animal zone lets the bullet camera follow it.
#pragma once

#include "weapon/AS_ActionPreset.h"

namespace ws {

class follow : public AS_ActionPreset {
  public:
    // The bullet camera may follow the current shot.
    static bool followChk;
    static bool rotationChk;  // reserved

    static void reflect(TypeBuilder<follow>& t);
    void Shoot(SceneObject& bullet) override;
    void FirstDetected(SceneObject& bullet, AS_BulletHiter& target, const vec3& point) override;
    void TargetDetected(SceneObject& bullet, AS_BulletHiter& target, const vec3& point) override;
    void TargetHited(SceneObject& bullet, AS_BulletHiter& target, const vec3& point) override;
};

}  // namespace ws
