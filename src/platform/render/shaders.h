// Every shader of the renderer, written once as a GLSL ES 3.00 body. The device puts a version line
// and default precision in front ("#version 330 core" on desktop, "#version 300 es" on phones), and
// the defines of a variant after it, so one text serves both APIs.
#pragma once

#include <string>
#include <vector>

namespace ws {

// The CUTOUT programs drop fragments under the material's alpha cutoff; the plain ones never drop
// any, so hidden fragments are rejected before shading. Skinned ones always can.
enum class ShaderProgram {
    Lit,
    LitCutout,
    LitSkinned,
    Shadow,
    ShadowCutout,
    ShadowSkinned,
    Unlit,
    Sky,
    Lens,
    Particles,
    Trail,
    Ui,
    EffectTint,
    EffectFocusBlur,
    Count
};

// What a lit program does beyond the texture, the hemisphere and the sun, chosen per draw from the
// view and the material. Each is compiled in or left out rather than switched by a uniform: a
// software rasteriser runs both sides of every branch for every pixel.
enum LitFeature : unsigned {
    kLitShadows = 1,       // the sun's shadow map, one filtered tap
    kLitSoftShadows = 2,   // four taps instead (with kLitShadows)
    kLitSheen = 4,         // fur: light caught at the silhouette
    kLitSnow = 8,          // snow settled on the faces that look up
    kLitVertexLight = 16,  // light and fog from the vertices; the pixels keep the texture and shadow
};
inline constexpr unsigned kLitVariants = 32;  // every combination of the features

struct ShaderSource {
    const char* name;     // for error messages and the validation test
    const char* defines;  // "#define X 1\n" lines of a variant; may be empty
    const char* vertex;
    const char* fragment;
};

const ShaderSource& shaderSource(ShaderProgram p);
// How many feature combinations a program comes in: kLitVariants for the lit ones, else 1.
unsigned variantCount(ShaderProgram p);
// The full text handed to the compiler, with the defines of `features` (LitFeature bits).
std::string shaderText(const ShaderSource& s, bool fragment, bool gles, unsigned features = 0);

// Vertex attribute slots shared by the shaders and the device.
enum AttributeSlot {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrUv = 2,
    kAttrColour = 3,
    kAttrBones = 4,
    kAttrWeights = 5
};
inline constexpr int kMaxBones = 64;

}  // namespace ws
