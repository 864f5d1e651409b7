#include "platform/nav/register_types.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace ws {

void registerNavTypes(Registry& /*r*/) {}

void installNav(Engine& /*e*/) {}

}  // namespace ws
