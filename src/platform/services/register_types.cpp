#include "platform/services/register_types.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace ws {

void registerServicesTypes(Registry& /*r*/) {}

void installServices(Engine& /*e*/) {}

}  // namespace ws
