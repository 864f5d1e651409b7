#include "menus/register_types.h"

#include "platform/core/registry.h"

namespace ws {

void registerMenusTypes(Registry& /*r*/) {}

}  // namespace ws
