#include "animals/register_types.h"

#include "animals/DamageManager.h"
#include "platform/core/registry.h"

namespace ws {

void registerAnimalsTypes(Registry& r) { r.add<DamageManager>("DamageManager"); }

}  // namespace ws
