#include "game_types.h"

#include "platform/core/registry.h"

namespace ws {

void registerGameTypes(Registry& /*r*/) {}

}  // namespace ws
