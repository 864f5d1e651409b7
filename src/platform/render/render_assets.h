// Asset loaders of the renderer: "material", "texture" and "mesh".
//
// Textures and meshes are made by code from {"gen": "<name>", ...} descriptions. The generator
// tables here start with a few simple shapes and patterns; the content generators add their own
// with the register functions (before any scene loads). A plain name ("texture:bark") reads
// content/<kind>s/<name>.json, which holds such a description.
#pragma once

#include <functional>
#include <string>

#include "platform/core/json_fwd.h"
#include "platform/core/mesh.h"
#include "platform/core/params.h"
#include "platform/render/texture.h"

namespace ws {

class ReadContext;

using TextureGenerator = std::function<Texture(const Json& spec, ReadContext& ctx)>;
using MeshGenerator = std::function<MeshData(const Json& spec, ReadContext& ctx)>;
// For content made once per process and kept (the ground's pieces): the asset is the generator's
// own mesh, not a copy of it.
using SharedMeshGenerator = std::function<std::shared_ptr<Mesh>(const Json& spec, ReadContext& ctx)>;

void registerTextureGenerator(const std::string& name, TextureGenerator fn);
void registerMeshGenerator(const std::string& name, MeshGenerator fn);
void registerMeshGenerator(const std::string& name, SharedMeshGenerator fn);

// Adds the three loaders to AssetLibrary::global(); installRender calls it.
void installRenderAssetLoaders();

// Generators read their descriptions through Params (platform/core/params.h).

// The built-in shapes, each centred on the origin with outward clockwise faces.
MeshData makeBox(vec3 size);
MeshData makeSphere(float radius, int segments);
MeshData makePlane(vec2 size, int cells);  // facing +Y
MeshData makeCylinder(float radius, float height, int segments);

}  // namespace ws
