// The preset that rides the action camera alongside the bullet and then frames the strike.
#pragma once

#include "weapon/AS_ActionPreset.h"

namespace ws {

class BulletFollower : public AS_ActionPreset {
  public:
    float ZoomMulti = 1.0f;

    static void reflect(TypeBuilder<BulletFollower>& t);
    void Shoot(SceneObject& bullet) override;
    void FirstDetected(SceneObject& bullet, AS_BulletHiter& target, const vec3& point) override;
    void TargetDetected(SceneObject& bullet, AS_BulletHiter& target, const vec3& point) override;
    void TargetHited(SceneObject& bullet, AS_BulletHiter& target, const vec3& point) override;

  private:
    void frameAlongside(SceneObject& bullet, SceneObject& lookAt, const vec3& point);
};

}  // namespace ws
