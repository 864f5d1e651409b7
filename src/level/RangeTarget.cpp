#include "level/RangeTarget.h"

#include "level/PracticeRange.h"
#include "platform/core/registry.h"
#include "platform/kit/as_bullet.h"
#include "platform/physics/physics_world.h"

namespace ws {

void RangeTarget::reflect(TypeBuilder<RangeTarget>& t) {
    t.inherits<AS_BulletHiter>().field("Distance", &RangeTarget::Distance).field("Hits", &RangeTarget::Hits);
}

void RangeTarget::OnHit(const RaycastHit& hit, AS_Bullet& bullet) {
    ++Hits;
    const vec3 from = bullet.shootPosition(), aim = bullet.shootDirection();
    const vec3 onAim = from + aim * glm::dot(hit.point - from, aim);  // the line of aim at this range
    ShotRecord s;
    s.distance = glm::distance(from, hit.point);
    s.drop = onAim.y - hit.point.y;
    // Drag-free flight at the muzzle speed.
    s.flightTime = bullet.MuzzleVelocity > 0 ? s.distance / bullet.MuzzleVelocity : 0.0f;
    s.animal = object().name;
    if (PracticeRange* range = PracticeRange::instance.get()) range->Report(*this, s);
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
}

}  // namespace ws
