// The physics world of a scene: colliders, rigid bodies, character controllers, trigger zones,
// contacts and ray casts. One PhysicsWorld per scene (a scene system); the Bullet backend lives in
// physics_world_bullet.cpp and no Bullet type leaves it.
//
// Layers: every collider takes the layer (0..31) of its object. Ray casts take a mask of layers;
// pairs of layers can be told not to collide (ignoreLayerCollision). Rays hit trigger colliders too:
// the animals' hit zones are triggers, and the aiming ray has to find them.
//
// Queries see colliders where they stood at the last physics step, plus colliders added since and
// character controllers, which move at once.
//
// Rays meet surfaces exactly, however close to the ray's start and however far along it; a ray
// that starts inside a collider passes through that one (the aiming ray starts inside the
// hunter's own capsule).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/scene.h"

namespace ws {

class Collider;
class RigidBody;
class CharacterController;

inline constexpr int kLayerCount = 32;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr uint32_t kAllLayers = 0xffffffffu;
// Every layer but "ignore ray cast".
inline constexpr uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);
// Longest ray a query follows, in metres; longer (or infinite) rays are cut to this.
inline constexpr float kMaxRayDistance = 100000.0f;

struct RaycastHit {
    vec3 point{0.0f};
    vec3 normal{0.0f, 1.0f, 0.0f};  // of the struck surface, facing the ray
    float distance = 0;             // metres from the ray's origin
    Collider* collider = nullptr;   // valid for the current call only
    SceneObject* object = nullptr;
};

// What a component's onCollide receives: the other side of a new contact.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    SceneObject* object = nullptr;   // its object
    RigidBody* rigidBody = nullptr;  // its rigid body, if it has one
    vec3 point{0.0f};                // a contact point, world space
    vec3 normal{0.0f, 1.0f, 0.0f};   // pointing from the other collider towards this one
    vec3 relativeVelocity{0.0f};     // metres per second, the other's velocity minus ours
};

class PhysicsWorld : public SceneSystem {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    Scene& scene() const { return *scene_; }

    // Mirrors moved transforms into the world, steps it by `seconds`, writes dynamic bodies back
    // to their transforms, then runs onZoneEnter and onCollide for pairs that began touching.
    void physicsStep(float seconds) override;

    // The closest hit along the ray within maxDistance metres on the layers in layerMask.
    std::optional<RaycastHit> raycast(const vec3& origin, const vec3& direction,
                                      float maxDistance = kMaxRayDistance,
                                      uint32_t layerMask = kDefaultRaycastLayers);
    // One hit for every collider the ray crosses, ordered by where the ray's line leaves each one,
    // the farthest first. The last entry is so the first collider the ray leaves: of colliders
    // nested one in another it is the innermost that the ray crosses (an organ inside the body
    // around it), and whatever lies behind (the ground, a tree) comes before. A surface (a mesh,
    // a height field) is left where it is met.
    std::vector<RaycastHit> raycastAll(const vec3& origin, const vec3& direction,
                                       float maxDistance = kMaxRayDistance,
                                       uint32_t layerMask = kDefaultRaycastLayers);

    // Layers collide with every layer until told otherwise; rays ignore this matrix.
    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool layersCollide(int layerA, int layerB) const;

    vec3 gravity() const { return gravity_; }
    void setGravity(const vec3& g);

    // [SECTION] used by the physics components
    // Rebuilds what the world holds for `o` from its live colliders and rigid body.
    void refreshObject(SceneObject& o);
    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    Scene* scene_;
    vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::unique_ptr<Impl> impl_;
};

// The current engine scene's world; nullptr when there is no scene or it has no physics.
PhysicsWorld* currentPhysicsWorld();

// Queries on the current scene's world; empty answers when there is none.
namespace Physics {
std::optional<RaycastHit> raycast(const vec3& origin, const vec3& direction,
                                  float maxDistance = kMaxRayDistance,
                                  uint32_t layerMask = kDefaultRaycastLayers);
std::vector<RaycastHit> raycastAll(const vec3& origin, const vec3& direction,
                                   float maxDistance = kMaxRayDistance,
                                   uint32_t layerMask = kDefaultRaycastLayers);
void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
}  // namespace Physics

}  // namespace ws
