#include "hud/register_types.h"

#include "platform/core/registry.h"

namespace ws {

void registerHudTypes(Registry& /*r*/) {}

}  // namespace ws
