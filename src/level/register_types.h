#pragma once

namespace ws {
class Registry;
// Registers every controller of this folder.
void registerLevelTypes(Registry& r);
}  // namespace ws
