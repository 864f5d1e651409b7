#include "platform/content/register_types.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace ws {

void registerContentTypes(Registry& /*r*/) {}

void installContent(Engine& /*e*/) {}

}  // namespace ws
