/*
 * Builds a Material from its JSON description and looks up its further textures by property name.
 * Reading goes key by key: each known key hands its value to the codec for that field's type,
 * which writes into a new Material that already holds the defaults. A key left out therefore keeps
 * its default.
 */
#include "platform/render/material.h"

#include "platform/core/codec.h"
#include "platform/core/json.h"
#include "platform/render/texture.h"

namespace ws {

// Null when the property is missing or its entry holds no texture. The pointer is borrowed: the
// map keeps the ownership, so replacing the entry can leave it dangling. mainTexture lives outside
// the map and is not found here.
const Texture* Material::texture(const std::string& property) const {
    auto it = textures.find(property);
    return it == textures.end() ? nullptr : it->second.get();
}

std::shared_ptr<Material> Material::fromJson(const Json& j, ReadContext& ctx) {
    if (!j.is_object()) ctx.fail(std::string("a material description (an object), got ") + jsonKind(j));
    auto m = std::make_shared<Material>();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        // Holds the key in the context for this turn of the loop, so a failure inside a codec
        // names the property it came from.
        ReadContext::Scope scope(ctx, k);
        const Json& v = it.value();
        if (k == "shader")
            Codec<ShaderKind>::read(v, m->shader, ctx);
        else if (k == "colour")
            Codec<Colour>::read(v, m->colour, ctx);
        else if (k == "emission")
            Codec<Colour>::read(v, m->emission, ctx);
        else if (k == "texture")
            Codec<std::shared_ptr<Texture>>::read(v, m->mainTexture, ctx);
        else if (k == "tiling")
            Codec<vec2>::read(v, m->tiling, ctx);
        else if (k == "offset")
            Codec<vec2>::read(v, m->offset, ctx);
        else if (k == "blend")
            Codec<BlendMode>::read(v, m->blend, ctx);
        else if (k == "alphaCutoff")
            Codec<float>::read(v, m->alphaCutoff, ctx);
        else if (k == "sheen")
            Codec<float>::read(v, m->sheen, ctx);
        else if (k == "snowCover")
            Codec<float>::read(v, m->snowCover, ctx);
        else if (k == "snowColour")
            Codec<Colour>::read(v, m->snowColour, ctx);
        else if (k == "vegetation")
            Codec<bool>::read(v, m->vegetation, ctx);
        else if (k == "castsShadows")
            Codec<bool>::read(v, m->castsShadows, ctx);
        else if (k == "horizonColour")
            Codec<Colour>::read(v, m->horizonColour, ctx);
        else if (k == "groundColour")
            Codec<Colour>::read(v, m->groundColour, ctx);
        else if (k == "textures") {
            if (!v.is_object()) ctx.fail(std::string("an object of texture properties, got ") + jsonKind(v));
            for (auto t = v.begin(); t != v.end(); ++t) {
                ReadContext::Scope inner(ctx, t.key());
                // Indexing the map creates the entry, and the codec then fills it in place.
                Codec<std::shared_ptr<Texture>>::read(t.value(), m->textures[t.key()], ctx);
            }
        } else {
            // An unknown key fails instead of being skipped, so a misspelling such as "color"
            // shows up. A new property needs both a branch above and its name in this list.
            ctx.fail(
                "a material property (shader, colour, emission, texture, tiling, offset, blend, "
                "alphaCutoff, sheen, snowCover, snowColour, vegetation, castsShadows, horizonColour, "
                "groundColour, textures); \"" +
                k + "\" is not one");
        }
    }
    return m;
}

}  // namespace ws
