#pragma once

namespace ws {
class Registry;
// Registers every controller of this folder.
void registerAdsTypes(Registry& r);
}  // namespace ws
