#pragma once

namespace ws {
class Registry;
// Registers every controller of this folder.
void registerStateTypes(Registry& r);
}  // namespace ws
