#pragma once

#include <string>

namespace ws {
class Registry;
class Engine;
// Registers every component type of this folder.
void registerStoreTypes(Registry& r);
// Installs the PrefStore of `dataDir` (see dataDirectory()) as the engine's service.
void installStore(Engine& e, const std::string& dataDir);
}  // namespace ws
