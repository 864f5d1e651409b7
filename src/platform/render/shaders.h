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

struct ShaderSource {
    const char* name;     // for error messages and the validation test
    const char* defines;  // "#define X 1\n" lines of a variant; may be empty
    const char* vertex;
    const char* fragment;
};

const ShaderSource& shaderSource(ShaderProgram p);
// The full text handed to the compiler.
std::string shaderText(const ShaderSource& s, bool fragment, bool gles);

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
