// Collider components. A collider takes its object's layer and follows its transform: a collider
// that never moves is static; one that moves becomes kinematic; one whose object carries an active
// RigidBody is that body's shape (only the first collider of the object joins the body).
//
// Shape values are read when the collider becomes active; after changing them, call refresh().
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_world.h"

namespace ws {

class Mesh;
class PhysicsWorld;
template <class T>
class TypeBuilder;

class Collider : public Component {
  public:
    bool isTrigger = false;  // a zone: reports entries, blocks nothing
    vec3 centre{0.0f};       // offset of the shape from the object, local space

    static void reflect(TypeBuilder<Collider>& t);

    // Rebuilds the shape from the current field values.
    void refresh();
    int layer() const;

    void onActivate() override;
    void onDeactivate() override;
    void onRemove() override;

    // The backend's record of this collider; owned by the world.
    void* backend = nullptr;

  private:
    friend struct PhysicsWorld::Impl;
    bool moves_ = false;  // seen moving once: kinematic from then on, even when rebuilt
};

class BoxCollider : public Collider {
  public:
    vec3 size{1.0f};  // metres, local space
    static void reflect(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;  // metres
    static void reflect(TypeBuilder<SphereCollider>& t);
};

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;  // metres
    float height = 2.0f;  // metres, end to end, caps included
    int direction = 1;    // axis of the capsule: 0 X, 1 Y, 2 Z
    static void reflect(TypeBuilder<CapsuleCollider>& t);
};

// Triangles of a mesh. Static or kinematic as a triangle mesh; under a moving rigid body the
// convex hull of its vertices stands in, as the physics cannot move concave meshes.
class MeshCollider : public Collider {
  public:
    std::shared_ptr<Mesh> mesh;  // not one that is only drawn (Mesh::drawOnly): that makes no shape
    static void reflect(TypeBuilder<MeshCollider>& t);
};

// A height field whose corner (grid point 0, 0 at height 0) sits at the object's position and
// which spreads along +X and +Z. heights[z * resolution + x] in metres; the grid points are
// size / (resolution - 1) metres apart.
class TerrainCollider : public Collider {
  public:
    int resolution = 0;  // grid points along each side
    float size = 0;      // metres along each side
    std::vector<float> heights;

    static void reflect(TypeBuilder<TerrainCollider>& t);
    // Height of the surface in metres above the object at local (x, z); 0 outside.
    float heightAt(float x, float z) const;
    float spacing() const { return resolution > 1 ? size / float(resolution - 1) : 0.0f; }
};

}  // namespace ws
