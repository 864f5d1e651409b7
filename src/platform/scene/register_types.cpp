/*
 * Both hooks are empty: nothing is registered or installed here.
 */
#include "platform/scene/register_types.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace ws {

void registerSceneTypes(Registry& /*r*/) {}

void installScene(Engine& /*e*/) {}

}  // namespace ws
