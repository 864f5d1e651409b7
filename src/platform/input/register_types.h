#pragma once

namespace ws {
class Registry;
class Engine;
// Registers every component type of this folder.
void registerInputTypes(Registry& r);
// Adds this folder's scene systems, services and asset loaders to the engine.
void installInput(Engine& e);
}  // namespace ws
