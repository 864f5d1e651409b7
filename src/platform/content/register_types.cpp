#include "platform/content/register_types.h"

#include "platform/content/content_library.h"
#include "platform/core/codec.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace ws {

void registerContentTypes(Registry& /*r*/) {}

void installContent(Engine& /*e*/) {
    // Generated meshes and textures are described inline ({"gen": ...}). The renderer may own the
    // "mesh" and "texture" kinds for other sources; then it hands "gen" objects to these loaders.
    AssetLibrary& lib = AssetLibrary::global();
    if (!lib.hasLoader(Mesh::assetKind))
        lib.addLoader(Mesh::assetKind, [](const Json& desc, ReadContext& ctx) -> std::shared_ptr<void> {
            return loadGeneratedMesh(desc, ctx);
        });
    if (!lib.hasLoader(Texture::assetKind))
        lib.addLoader(Texture::assetKind, [](const Json& desc, ReadContext& ctx) -> std::shared_ptr<void> {
            return loadGeneratedTexture(desc, ctx);
        });
}

}  // namespace ws
