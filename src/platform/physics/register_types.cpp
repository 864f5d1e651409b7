/*
 * Hooks physics into the engine in two separate steps: one enters the component types in a
 * registry under string names, the other gives the engine a factory for the simulation.
 */
#include "platform/physics/register_types.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace ws {

void registerPhysicsTypes(Registry& r) {
    r.add<Collider>("Collider");
    r.add<BoxCollider>("BoxCollider");
    r.add<SphereCollider>("SphereCollider");
    r.add<CapsuleCollider>("CapsuleCollider");
    r.add<MeshCollider>("MeshCollider");
    r.add<TerrainCollider>("TerrainCollider");
    r.add<CharacterController>("CharacterController");
    r.add<RigidBody>("RigidBody");
}

void installPhysics(Engine& e) {
    // No world is built here: the lambda captures nothing and makes a PhysicsWorld for whichever
    // scene it is handed, which takes ownership.
    e.addSystemFactory(
        [](Scene& s) { s.addSystem(typeid(PhysicsWorld), std::make_unique<PhysicsWorld>(s)); });
}

}  // namespace ws
