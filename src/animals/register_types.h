#pragma once

namespace ws {
class Registry;
// Registers every controller of this folder.
void registerAnimalsTypes(Registry& r);
}  // namespace ws
