#pragma once

namespace ws {
class Registry;
// Registers every controller of this folder.
void registerHudTypes(Registry& r);
}  // namespace ws
