/*
 * Registers this folder's types by handing the registry to GlobalScripts.
 */
#include "state/register_types.h"

#include "platform/core/registry.h"
#include "state/GlobalScripts.h"

namespace ws {

void registerStateTypes(Registry& r) {
    GlobalScripts::registerType(r);
}

}  // namespace ws
