#include "platform/store/register_types.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace ws {

void registerStoreTypes(Registry& /*r*/) {}

void installStore(Engine& /*e*/) {}

}  // namespace ws
