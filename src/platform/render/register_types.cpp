#include "platform/render/register_types.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace ws {

void registerRenderTypes(Registry& /*r*/) {}

void installRender(Engine& /*e*/) {}

}  // namespace ws
