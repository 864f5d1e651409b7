#pragma once

namespace ws {
class Registry;
// Registers every controller of this folder.
void registerMenusTypes(Registry& r);
}  // namespace ws
