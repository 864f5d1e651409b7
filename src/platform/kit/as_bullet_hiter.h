// The hit-surface base: a collider that a bullet recognises as a target. The bullet spawns the
// surface's ParticleHit at the strike point and then calls OnHit; derived surfaces (the animals'
// hit zones) turn the strike into damage.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"

namespace ws {

template <class T>
class TypeBuilder;
class Template;
struct AudioClip;
class AS_Bullet;

class AS_BulletHiter : public Component {
  public:
    std::shared_ptr<Template> ParticleHit;           // strike effect spawned by the bullet
    Ref<SceneObject> RootObject;                     // the animal; the root of this hierarchy when not set
    std::shared_ptr<Template> DecayFX;               // impact effect left at the hit point
    float DecayDuration = 10.0f;                     // seconds of game time before the effect goes
    std::vector<std::shared_ptr<AudioClip>> Sounds;  // one is played at each strike

    static void reflect(TypeBuilder<AS_BulletHiter>& t);
    void onCreate() override;

    // The strike: leaves DecayFX facing along the bullet. Derived zones add their damage.
    virtual void OnHit(const RaycastHit& hit, AS_Bullet& bullet);
    // A temporary "SoundHit" object at `point` plays one of Sounds and goes after 3 seconds.
    void AddAudio(const vec3& point);
};

}  // namespace ws
