// The game's own random-target mover: every few seconds it picks a point of the ground and either
// runs toward it or stands idle, steering smoothly, sliding into its new direction and falling
// under gravity when off the ground.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace ws {

struct AudioClip;
class CharacterController;

class Enemy : public Component {
  public:
    static void reflect(TypeBuilder<Enemy>& t);

    Ref<SceneObject> Myself;  // whose clip player shows the run and idle clips; own when unset
    float Speed = 3;          // metres a second
    float GravityMult = 1;
    float Slip = 10;                // how fast the move direction turns toward the target, per second
    float DistanceToGround = 0.1f;  // ground probe beyond the collider's centre, metres
    std::string RunPose = "Run";
    std::string IdlePose = "Idle";
    std::vector<std::shared_ptr<AudioClip>> footstepSound;  // not played here
    vec3 targetPosition{0.0f};
    int timethink = 0;  // frames left before a new decision
    int state = 0;      // 0 run toward the target, 1 idle
    vec3 moveDirection{0.0f};
    float fallvelocity = 0;
    bool isGrounded = false;
    Ref<CharacterController> characterController;

    void onBegin() override;
    void onFrame() override;

  private:
    bool groundCheck() const;
    void crossFade(const std::string& clip);
};

}  // namespace ws
