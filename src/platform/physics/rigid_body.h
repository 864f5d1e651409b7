// A body moved by the simulation. It takes the first collider of its object as its shape; with
// none it still moves but touches nothing.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_world.h"

namespace ws {

template <class T>
class TypeBuilder;

enum class ForceMode {
    Force,           // newtons, spread over the next physics step
    Impulse,         // newton seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
};

class RigidBody : public Component {
  public:
    float mass = 1.0f;          // kilograms
    float drag = 0.0f;          // linear damping, per second
    float angularDrag = 0.05f;  // angular damping, per second
    bool useGravity = true;
    bool isKinematic = false;  // follows its transform and pushes others without being pushed

    static void reflect(TypeBuilder<RigidBody>& t);

    void addForce(const vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const vec3& torque, ForceMode mode = ForceMode::Force);
    vec3 velocity() const;  // metres per second
    void setVelocity(const vec3& v);
    vec3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(const vec3& w);

    void onActivate() override;
    void onDeactivate() override;
    void onRemove() override;

    // The backend's record of this body; owned by the world.
    void* backend = nullptr;

  private:
    // Set while the body is not in a world, so that nothing asked of it is lost.
    vec3 velocity_{0.0f}, angularVelocity_{0.0f};
    friend struct PhysicsWorld::Impl;
};

}  // namespace ws
