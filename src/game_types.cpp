#include "game_types.h"

#include "platform/core/registry.h"
#include "state/GlobalScripts.h"

namespace ws {

void registerGameTypes(Registry& r) { GlobalScripts::registerType(r); }

}  // namespace ws
