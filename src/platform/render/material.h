// How a surface looks: a shader kind and its inputs. Materials are shared assets: swapping the
// materials of a renderer, or a texture of a material ("_Cube" of the scope lens), takes effect on
// the next frame.
//
// File form, inline or in content/materials/<name>.json:
//   { "shader": "lit", "colour": "#88aa55", "texture": {"gen": "checker"}, "tiling": [4, 4],
//     "textures": {"_Cube": {"gen": "solid", "cube": true}}, "emission": "#000000",
//     "blend": "opaque", "alphaCutoff": 0.5, "sheen": 0.4, "snowCover": 0.5, "snowColour": "#f2f5f8",
//     "vegetation": false, "castsShadows": true,
//     "horizonColour": "#...", "groundColour": "#..." }   (sky gradients)
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/codec.h"
#include "platform/core/json_fwd.h"
#include "platform/core/math.h"

namespace ws {

class Texture;
class ReadContext;

enum class ShaderKind {
    Lit,    // vertex colour x texture x colour, one directional light plus ambient, fog
    Unlit,  // the same without lighting (infrared looks, glowing things)
    Sky,    // a vertical gradient, or the "_Cube" cube map when set
    Lens,   // the "_Cube" cube map reflected, tinted by the colour
};

enum class BlendMode { Opaque, Alpha, Additive };

class Material {
  public:
    static constexpr const char* assetKind = "material";

    ShaderKind shader = ShaderKind::Lit;
    Colour colour = colours::white;  // sky: the zenith
    Colour emission = colours::black;
    std::shared_ptr<Texture> mainTexture;  // null: white
    vec2 tiling{1.0f, 1.0f};
    vec2 offset{0.0f, 0.0f};
    BlendMode blend = BlendMode::Opaque;
    float alphaCutoff = 0.0f;  // fragments with less alpha are dropped (foliage cards)
    float sheen = 0.0f;        // lit: light caught at the silhouette, for fur (0 to 1)
    // lit: snow on the faces that look up, over the texture's lighter parts first; 0 none, 1 all
    // but the undersides.
    float snowCover = 0.0f;
    Colour snowColour{0.95f, 0.96f, 0.97f, 1};
    bool vegetation = false;   // scattered grass and brush, thinned by the quality level
    bool castsShadows = true;  // lit opaque surfaces shade what lies behind them from the sun
    Colour horizonColour{0.75f, 0.82f, 0.9f, 1};
    Colour groundColour{0.35f, 0.33f, 0.3f, 1};
    // Further textures by property name, "_Cube" the one the sky and the lens read.
    std::map<std::string, std::shared_ptr<Texture>> textures;

    const Texture* texture(const std::string& property) const;
    void setTexture(const std::string& property, std::shared_ptr<Texture> t) {
        textures[property] = std::move(t);
    }
    bool transparent() const { return blend != BlendMode::Opaque; }

    // Reads the file form above; a wrong value fails through ctx with the place named.
    static std::shared_ptr<Material> fromJson(const Json& j, ReadContext& ctx);
};

template <>
struct EnumNames<ShaderKind> {
    static constexpr const char* list[] = {"lit", "unlit", "sky", "lens"};
    static constexpr const char* const* names = list;
    static constexpr int count = 4;
};
template <>
struct EnumNames<BlendMode> {
    static constexpr const char* list[] = {"opaque", "alpha", "additive"};
    static constexpr const char* const* names = list;
    static constexpr int count = 3;
};

}  // namespace ws
