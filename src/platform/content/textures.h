// Procedural textures: ground and prop surfaces, sky and scope-lens cube maps, scope overlays,
// marks and particle sprites. A texture is described by a JSON object whose "gen" names the
// pattern, e.g. {"gen": "grass", "colour": "#4f7a32", "dark": "#2f4f1f", "size": 128}; the same
// description always gives the same pixels, so the asset library caches by description.
#pragma once

#include <string>
#include <vector>

#include "platform/core/params.h"
#include "platform/render/texture.h"

namespace ws {

// Makes the texture a description asks for; an unknown "gen" or a bad value is a ContentError
// naming the place in the file.
Texture generateTexture(const Params& desc);

// The pattern names generateTexture knows, for documentation and tests.
const std::vector<std::string>& textureGeneratorNames();

}  // namespace ws
