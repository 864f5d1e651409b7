#include "platform/physics/register_types.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace ws {

void registerPhysicsTypes(Registry& /*r*/) {}

void installPhysics(Engine& /*e*/) {}

}  // namespace ws
