// A character that finds its way over the scene's navmesh and moves its own transform (its
// position is the agent's feet). An agent that is not on the mesh, or has no way to its
// destination, stays where it is and says so through isOnNavMesh() and hasPath().
#pragma once

#include <limits>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace ws {

class NavWorld;
template <class T>
class TypeBuilder;

class NavAgent : public Component {
  public:
    float speed = 3.5f;           // metres per second at most
    float acceleration = 8.0f;    // metres per second squared
    float angularSpeed = 120.0f;  // degrees per second the transform turns towards its motion
    float stoppingDistance = 0;   // metres short of the destination where it stops
    float radius = 0.5f;          // metres, for keeping clear of other agents
    float height = 2.0f;          // metres
    bool isStopped = false;       // holds the agent where it is; its destination is kept
    // Held, the agent sits the crowd's updates out where it stands (the others still see it and
    // keep clear of it) and its game time adds up: the first update it takes part in again moves
    // it by all of that time at once. For an agent that nobody sees, moved on every few frames.
    bool held = false;

    static void reflect(TypeBuilder<NavAgent>& t);

    void setDestination(const vec3& target);
    vec3 destination() const { return destination_; }
    // Halts the agent (isStopped); it keeps its destination.
    void stop() { isStopped = true; }
    void resume() { isStopped = false; }

    vec3 velocity() const { return velocity_; }
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    // A way to the destination is known.
    bool hasPath() const { return hasPath_; }
    // Metres left along the path; infinite without one.
    float remainingDistance() const { return remaining_; }

    void onActivate() override;
    void onDeactivate() override;

  private:
    friend class NavWorld;
    vec3 destination_{0.0f};
    bool hasDestination_ = false;
    bool destinationChanged_ = false;
    vec3 velocity_{0.0f};
    bool hasPath_ = false;
    float remaining_ = std::numeric_limits<float>::infinity();
    int crowdIndex_ = -1;
    float owed_ = 0;  // game time since it last took part in a crowd update
    // Stopped at rest, its way handed back to the crowd until it moves again; hasPath_ and
    // remaining_ keep the values they had.
    bool parked_ = false;
    // Standing still, the last crowd update changed nothing of it (at a neighbour range of
    // settledRange_): while no one comes near it the crowd may pass it over.
    bool settled_ = false;
    float settledRange_ = 0;
    vec3 placedAt_{0.0f};            // where the crowd last put the transform
    uint64_t placedVersion_ = 0;     // the transform's version just after that
    uint64_t triedVersion_ = ~0ull;  // transform version of the last failed placement
    int triedMesh_ = -1;
};

}  // namespace ws
