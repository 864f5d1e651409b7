#include "platform/anim/register_types.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace ws {

void registerAnimTypes(Registry& /*r*/) {}

void installAnim(Engine& /*e*/) {}

}  // namespace ws
