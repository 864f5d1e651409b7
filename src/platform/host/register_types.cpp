/*
 * Provides two empty hooks, which register no types and install nothing.
 */
#include "platform/host/register_types.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace ws {

void registerHostTypes(Registry& /*r*/) {}

void installHost(Engine& /*e*/) {}

}  // namespace ws
