#include "platform/input/register_types.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace ws {

void registerInputTypes(Registry& /*r*/) {}

void installInput(Engine& /*e*/) {}

}  // namespace ws
