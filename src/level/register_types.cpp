#include "level/register_types.h"

#include "platform/core/registry.h"

namespace ws {

void registerLevelTypes(Registry& /*r*/) {}

}  // namespace ws
