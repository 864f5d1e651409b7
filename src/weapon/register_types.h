#pragma once

namespace ws {
class Registry;
// Registers every controller of this folder.
void registerWeaponTypes(Registry& r);
}  // namespace ws
