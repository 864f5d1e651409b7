// A capsule moved by sweeps rather than by the simulation: it slides along what it meets, climbs
// slopes up to slopeLimit and steps up to stepOffset. It is a collider too, so rays and trigger
// zones see it. Cheap enough for every animal to have one.
#pragma once

#include "platform/physics/colliders.h"

namespace ws {

class CharacterController : public Collider {
  public:
    float radius = 0.5f;       // metres
    float height = 2.0f;       // metres, caps included
    float slopeLimit = 45.0f;  // degrees: steeper ground is a wall
    float stepOffset = 0.3f;   // metres: ledges up to this height are stepped onto

    static void reflect(TypeBuilder<CharacterController>& t);

    // Moves the object by `delta` metres (world space), stopping at and sliding along whatever
    // blocks the way. Takes effect at once.
    void move(const vec3& delta);
    // Standing on walkable ground after the last move.
    bool isGrounded() const { return grounded_; }
    // Metres per second the last move achieved, over the frame's game time.
    vec3 velocity() const { return velocity_; }

  private:
    bool grounded_ = false;
    vec3 groundNormal_{0.0f, 1.0f, 0.0f};  // of the ground under it after the last move
    vec3 velocity_{0.0f};
};

}  // namespace ws
