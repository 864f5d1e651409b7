// The chase controller of a predator's aggressive model: it runs at the hunter with its
// navigation agent, turns to face him within reach and attacks every punchRate seconds, each
// attack opening the attack collider from 0.5 to 1.5 seconds after the trigger.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace ws {

class NavAgent;
class Animator;
class AudioSource;
struct AudioClip;
class CapsuleCollider;

class PrisonDogcontroller : public Component {
  public:
    static void reflect(TypeBuilder<PrisonDogcontroller>& t);

    Ref<NavAgent> navAgent;
    Ref<Animator> animator;  // the float "speed" and the trigger "Attack"
    Ref<AudioSource> audio;  // bark loop and attack sound
    Ref<SceneObject> Target;
    float distance = 0;
    float max_followdistance = 25;
    float navstopdistance = 2;  // the agent's stopping distance and the attack reach, metres
    bool dead = false;
    bool canPunch = false;
    bool punch = false;
    float punchRate = 0;  // seconds between attacks; the scene sets it
    float rate = 0;       // seconds gathered toward the next attack
    Ref<CapsuleCollider> enemycol;
    std::shared_ptr<AudioClip> barksound, runningsound, attacksound;

    void onBegin() override;
    void onFrame() override;
    void re_oncollider();
    void re_offcollider();

  private:
    void attack();
    Ref<SceneObject> hunter_;
};

}  // namespace ws
