/*
 * Reads a tag off the last entry of an all-hits cast, so the result rests on the order raycastAll
 * returns.
 */
#include "weapon/zone_table.h"

#include "platform/core/scene_object.h"
#include "platform/physics/physics_world.h"

namespace ws {

std::string lastHitTag(const vec3& from, const vec3& dir, float distance) {
    auto all = Physics::raycastAll(from, dir, distance);
    return all.empty() || !all.back().object ? std::string() : all.back().object->tag;
}

}  // namespace ws
