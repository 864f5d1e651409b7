// The bullet's flight. Disabled in the bullet template; enabling it fires the bullet: a rigid body
// of mass 1 leaves along the bullet's forward at MuzzleVelocity and keeps pointing along its
// velocity. Every physics step it looks along the stretch just flown and takes what it struck,
// nearest first; a target's zone is struck at the innermost zone on the bullet's line (the heart
// rather than the body around it). At a target it sends its strike message, then hands the hit to
// the zone, then sends the damage. It looks further ahead too, so the action camera hears of a
// target before the strike. The bullet goes LifeTime seconds of game time after it was fired. The
// report and every strike alarm the animals around them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"

namespace ws {

template <class T>
class TypeBuilder;
class Template;
class RigidBody;
class ActionCameraPreset;
class AS_BulletHiter;

class AS_Bullet : public Component {
  public:
    int Damage = 10;
    std::string DamageMethodName = "ApplyDamage";  // sent up from the struck collider with Damage
    std::string DoHitMethodName = "DoHit";         // sent up from the bullet at each strike
    float MuzzleVelocity = 790.0f;                 // metres a second
    int LifeTime = 3;                              // seconds of game time
    int HitForce = 3000;                           // newtons on a struck rigid body
    int HitCountMax = 10;                          // strikes before the bullet is done
    bool DestroyWhenHit = true;
    std::vector<std::string> IgnoreTag{"Player"};    // flown through
    std::vector<std::string> DestroyerTag{"scene"};  // end the bullet whatever DestroyWhenHit says
    std::shared_ptr<Template> ParticleHit;           // strike effect on what is not a hit zone
    float LookAheadDistance = 200.0f;                // metres searched ahead for a target
    uint32_t LayerMask = kDefaultRaycastLayers;
    // Animals within these many metres of the muzzle hear the report, and within these of a
    // strike the impact, and bolt (AnimalBehaviour::raiseAlarm).
    float ReportAlarmRange = 40.0f;
    float StrikeAlarmRange = 20.0f;

    // The preset this bullet reports to; the scene's action camera hands one out when it fires,
    // unless UseActionCamera is off.
    Ref<ActionCameraPreset> preset;
    bool UseActionCamera = true;

    static void reflect(TypeBuilder<AS_Bullet>& t);
    void onActivate() override;
    void onPhysicsStep() override;

    // Where the bullet was fired from (world), valid once it flies.
    const vec3& shootPosition() const { return shootPosition_; }
    // Its direction then: the line of aim.
    const vec3& shootDirection() const { return shootDirection_; }
    bool flying() const { return flying_; }
    // Struck for the last time: it rests where it struck until it goes.
    bool done() const { return done_; }
    int hitCount() const { return hitCount_; }

  private:
    RaycastHit innermostZone(const RaycastHit& outer, const vec3& dir) const;
    void strike(const RaycastHit& at, const vec3& dir);
    bool alreadyStruck(const SceneObject& o) const;
    void finish();
    vec3 shootPosition_{0.0f};
    vec3 shootDirection_{0.0f, 0.0f, 1.0f};
    vec3 lastPosition_{0.0f};
    bool flying_ = false;
    bool done_ = false;
    bool detected_ = false;  // first detection reported
    bool targetReported_ = false;
    int hitCount_ = 0;
    std::vector<Ref<SceneObject>> struck_;  // each is struck once, the zone passed through included
};

}  // namespace ws
