#include "platform/ui/register_types.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace ws {

void registerUiTypes(Registry& /*r*/) {}

void installUi(Engine& /*e*/) {}

}  // namespace ws
