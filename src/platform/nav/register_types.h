#pragma once

#include <string>

namespace ws {
class Registry;
class Engine;
// Registers every component type of this folder.
void registerNavTypes(Registry& r);
// Adds this folder's scene systems, services and asset loaders to the engine. Navmeshes are kept
// in `cacheDir` between runs (NavBuildSettings::cacheDir); empty keeps none.
void installNav(Engine& e, const std::string& cacheDir = "");
}  // namespace ws
