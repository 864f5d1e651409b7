#include "platform/kit/register_types.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace ws {

void registerKitTypes(Registry& /*r*/) {}

void installKit(Engine& /*e*/) {}

}  // namespace ws
