#pragma once

namespace ws {
class Registry;
class Engine;
// Registers every component type of this folder.
void registerServicesTypes(Registry& r);
// Adds this folder's scene systems, services and asset loaders to the engine.
void installServices(Engine& e);
}  // namespace ws
