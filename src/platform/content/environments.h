// The looks of the three environments, as named assets the renderer's loaders read:
//   material "ground/<group>_<environment>"  one per ground mesh group (content/materials/ground/)
//   material "ground/water_<environment>"    the lake's surface
//   material "sky/<environment>"             the sky, a "_Cube" cube map (content/materials/sky/)
//   texture  "lens/<environment>"            what the scope lens reflects (content/textures/lens/)
// The textures inside them are {"gen": ...} descriptions made by generateTexture.
#pragma once

#include <string>

#include "platform/content/ground.h"

namespace ws {

enum class Environment { Forest, Desert, Snow };
inline constexpr int kEnvironmentCount = 3;
const char* environmentName(Environment e);  // "forest", "desert", "snow"
// The environment called `name`; a ContentError at ctx otherwise.
Environment environmentNamed(const std::string& name, const ReadContext& ctx);

std::string groundMaterialName(GroundGroup g, Environment e);  // "ground/trees_snow"
std::string waterMaterialName(Environment e);                  // "ground/water_snow"
std::string skyMaterialName(Environment e);                    // "sky/snow"
std::string lensTextureName(Environment e);                    // "lens/snow"

}  // namespace ws
