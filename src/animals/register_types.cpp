#include "animals/register_types.h"

#include "platform/core/registry.h"

namespace ws {

void registerAnimalsTypes(Registry& /*r*/) {}

}  // namespace ws
