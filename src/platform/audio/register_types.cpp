#include "platform/audio/register_types.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace ws {

void registerAudioTypes(Registry& /*r*/) {}

void installAudio(Engine& /*e*/) {}

}  // namespace ws
