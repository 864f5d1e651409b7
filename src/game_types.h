#pragma once

namespace ws {
class Registry;
// Registers every controller of the game, folder by folder.
void registerGameTypes(Registry& r);
}  // namespace ws
