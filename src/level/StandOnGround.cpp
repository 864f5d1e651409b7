#include "level/StandOnGround.h"

#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"

namespace ws {

void StandOnGround::reflect(TypeBuilder<StandOnGround>& t) {
    t.field("lift", &StandOnGround::lift);
}

void StandOnGround::onBegin() {
    vec3 at = transform().position();
    constexpr float kAbove = 500;  // higher than any hill of the ground
    for (const RaycastHit& hit : Physics::raycastAll(vec3(at.x, kAbove, at.z), vec3(0, -1, 0), 2 * kAbove))
        if (dynamic_cast<const TerrainCollider*>(hit.collider)) {
            at.y = hit.point.y + lift;
            transform().setPosition(at);
            return;
        }
}

}  // namespace ws
