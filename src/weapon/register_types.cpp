#include "weapon/register_types.h"

#include "platform/core/registry.h"

namespace ws {

void registerWeaponTypes(Registry& /*r*/) {}

}  // namespace ws
