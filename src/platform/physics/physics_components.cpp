// Field descriptions of the physics components, and how they join and leave their scene's world.
#include "platform/core/mesh.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace ws {

namespace {
// Any change to a collider or body of an object rebuilds what the world holds for that object, so
// the order in which an object's components wake up does not matter.
void refreshIn(Component& c) {
    // refreshObject drops the records of the object's colliders and bodies and makes new ones for
    // those active, so one call serves both arriving and leaving.
    if (PhysicsWorld* w = c.scene().system<PhysicsWorld>()) w->refreshObject(c.object());
}
}  // namespace

void Collider::reflect(TypeBuilder<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger).field("centre", &Collider::centre);
}
void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
    t.inherits<Collider>().field("size", &BoxCollider::size);
}
void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
    t.inherits<Collider>().field("radius", &SphereCollider::radius);
}
void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
    t.inherits<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}
void MeshCollider::reflect(TypeBuilder<MeshCollider>& t) {
    t.inherits<Collider>().field("mesh", &MeshCollider::mesh);
}
void TerrainCollider::reflect(TypeBuilder<TerrainCollider>& t) {
    t.inherits<Collider>()
        .field("resolution", &TerrainCollider::resolution)
        .field("size", &TerrainCollider::size)
        .field("heights", &TerrainCollider::heights);
}
void CharacterController::reflect(TypeBuilder<CharacterController>& t) {
    t.inherits<Collider>()
        .field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("stepOffset", &CharacterController::stepOffset);
}
void RigidBody::reflect(TypeBuilder<RigidBody>& t) {
    t.field("mass", &RigidBody::mass)
        .field("drag", &RigidBody::drag)
        .field("angularDrag", &RigidBody::angularDrag)
        .field("useGravity", &RigidBody::useGravity)
        .field("isKinematic", &RigidBody::isKinematic);
}

int Collider::layer() const {
    return object().layer;
}
void Collider::refresh() {
    // An inactive collider has no shape to rebuild; its new values are read when it next becomes
    // active.
    if (isActiveAndEnabled()) refreshIn(*this);
}
void Collider::onActivate() {
    refreshIn(*this);
}
void Collider::onDeactivate() {
    // The rebuild keeps whatever still reports isActiveAndEnabled(), so this collider must already
    // report false here for its record to go.
    refreshIn(*this);
}
void Collider::onRemove() {
    // A null backend means no record is held, so the object's other records are spared a rebuild.
    if (backend) refreshIn(*this);
}

void RigidBody::onActivate() {
    refreshIn(*this);
}
void RigidBody::onDeactivate() {
    // Dropping a dynamic record saves its velocities in the RigidBody, and the next one starts
    // from them.
    refreshIn(*this);
}
void RigidBody::onRemove() {
    if (backend) refreshIn(*this);
}

float TerrainCollider::heightAt(float x, float z) const {
    const float s = spacing();
    // spacing() is 0 below two grid points, so past this check there is at least one cell and h()
    // stays inside heights.
    if (s <= 0 || heights.size() != size_t(resolution) * size_t(resolution) || x < 0 || z < 0 || x > size ||
        z > size)
        return 0;
    const float fx = x / s, fz = z / s;
    // The far edge belongs to the last cell, so that ix + 1 still exists: with resolution 5 and
    // size 8, x = 8 gives fx = 4, ix = 3 and tx = 1.
    const int ix = std::min(int(fx), resolution - 2), iz = std::min(int(fz), resolution - 2);
    const float tx = fx - float(ix), tz = fz - float(iz);
    auto h = [&](int i, int j) { return heights[size_t(j) * size_t(resolution) + size_t(i)]; };
    // The same diagonal split as the physics' height field, so both agree on the surface.
    if (tx + tz <= 1) return h(ix, iz) + (h(ix + 1, iz) - h(ix, iz)) * tx + (h(ix, iz + 1) - h(ix, iz)) * tz;
    // Beyond the diagonal, height is measured back from the far corner: with 4 there, 2 at (ix, iz
    // + 1), 0 at (ix + 1, iz), tx = 0.75 and tz = 0.5, it is 4 - 0.5 - 2 = 1.5.
    return h(ix + 1, iz + 1) + (h(ix, iz + 1) - h(ix + 1, iz + 1)) * (1 - tx) +
           (h(ix + 1, iz) - h(ix + 1, iz + 1)) * (1 - tz);
}

}  // namespace ws
