/*
 * Builds the complete GLSL text of the renderer's shaders from bodies that carry no version line
 * of their own. A ShaderProgram value picks a row of a constant table through shaderSource; the
 * row pairs a vertex and a fragment body with the defines that belong to that program. shaderText
 * then puts the version, default precisions and defines in front of one body, so a program takes
 * two calls, one for each stage, with the same feature flags. Several programs share the lit
 * vertex body, and its outputs depend on those flags, which ties each fragment body's inputs to
 * the flags it can be built with. There is no mutable state here, so the calls may come in any
 * order.
 */
#include "platform/render/shaders.h"

namespace ws {
namespace {

// Distance fog, exponential squared; a density of 0 turns it off.
#define FOG_FRAGMENT                                                  \
    "uniform highp vec3 uCameraPos;\n"                                \
    "uniform mediump vec3 uFogColour;\n"                              \
    "uniform highp float uFogDensity;\n"                              \
    "mediump vec3 applyFog(mediump vec3 c, highp vec3 world) {\n"     \
    "    highp float f = uFogDensity * length(world - uCameraPos);\n" \
    "    return mix(uFogColour, c, exp(-f * f));\n"                   \
    "}\n"

// The light's uniforms and colour steps, shared by the stage that lights: colours are stored as
// sRGB and converted on read, and a sky-over-ground hemisphere lights every face.
#define LIGHT_COMMON                                                                                       \
    "uniform mediump vec3 uLightDir;  // the way the light travels\n"                                      \
    "uniform mediump vec3 uLightColour;\n"                                                                 \
    "uniform mediump vec3 uAmbient;   // sRGB, what a vertical face receives\n"                            \
    "uniform mediump float uSheen;    // fur: light caught at the silhouette\n"                            \
    "uniform highp mat4 uShadowMatrix;  // world to shadow-map texture space\n"                            \
    "uniform highp vec2 uShadowParams;  // x: texel size (uv), y: normal offset (metres)\n"                \
    "mediump vec3 toLinear(mediump vec3 c) { return c * c * (c * 0.2 + 0.8); }\n"                          \
    "mediump vec3 toSrgb(mediump vec3 c) { return pow(c, vec3(1.0 / 2.2)); }\n"                            \
    "mediump vec3 hemisphere(mediump vec3 n) {\n"                                                          \
    "    mediump vec3 ambient = toLinear(uAmbient);\n"                                                     \
    "    return mix(ambient * vec3(0.75, 0.72, 0.68), ambient * vec3(1.2, 1.24, 1.3), n.y * 0.5 + 0.5);\n" \
    "}\n"                                                                                                  \
    "mediump float rimLight(mediump vec3 n, highp vec3 world) {\n"                                         \
    "    mediump vec3 view = normalize(uCameraPos - world);\n"                                             \
    "    return pow(1.0 - max(dot(n, view), 0.0), 3.0) * uSheen;\n"                                        \
    "}\n"

// VERTEX_LIGHT lights the vertices instead of the pixels, for pictures drawn small and scaled up:
// the hemisphere, the sun in and out of shadow, the fur's rim and the fog, each in sRGB terms, where
// the light multiplies the texture's colour as it would in linear space. The pixels keep the
// texture, the shadow tap and the snow.
const char* kLitVertex = R"(
layout(location = 0) in highp vec3 aPosition;
layout(location = 1) in mediump vec3 aNormal;
layout(location = 2) in highp vec2 aUv;
layout(location = 3) in mediump vec4 aColour;
#ifdef SKINNED
layout(location = 4) in mediump vec4 aBones;
layout(location = 5) in mediump vec4 aWeights;
// Rows of each bone's world matrix (skin = bone world * bind pose): three vectors a bone keeps
// 64 bones inside the 256 uniform vectors a GLES 3.0 vertex shader is guaranteed.
uniform highp mat3x4 uBones[64];
#endif
uniform highp mat4 uViewProj;
uniform highp mat4 uModel;
uniform mediump mat3 uNormalMatrix;
uniform highp vec4 uTiling;  // xy scale, zw offset
out highp vec2 vUv;
out mediump vec4 vColour;
#ifdef VERTEX_LIGHT
uniform highp vec3 uCameraPos;
uniform highp float uFogDensity;
)" LIGHT_COMMON R"(
out mediump vec3 vShade;    // the light in the sun's shadow, sRGB terms
out mediump vec3 vSunlit;   // and out of it
out mediump float vFog;     // the share of the surface's colour the fog leaves
out mediump float vUp;      // the normal's upward part, for the snow
out highp vec3 vShadowPos;  // in the shadow map's texture space
#else
out highp vec3 vWorld;
out mediump vec3 vNormal;
#endif
void main() {
    highp vec4 local = vec4(aPosition, 1.0);
    mediump vec3 normal = aNormal;
#ifdef SKINNED
    highp mat3x4 skin = uBones[int(aBones.x)] * aWeights.x + uBones[int(aBones.y)] * aWeights.y +
                        uBones[int(aBones.z)] * aWeights.z + uBones[int(aBones.w)] * aWeights.w;
    local = vec4(local * skin, 1.0);
    normal = vec4(normal, 0.0) * skin;
#endif
    highp vec4 world = uModel * local;
    vUv = aUv * uTiling.xy + uTiling.zw;
    vColour = aColour;
    gl_Position = uViewProj * world;
#ifdef VERTEX_LIGHT
    mediump vec3 n = normalize(uNormalMatrix * normal);
    mediump vec3 hemi = hemisphere(n);
    mediump vec3 sun = uLightColour * max(dot(n, -uLightDir), 0.0);
#ifdef SHEEN
    hemi += (uLightColour * 0.5 + hemi) * rimLight(n, world.xyz);
#endif
    vShade = toSrgb(hemi);
    vSunlit = toSrgb(hemi + sun);
    highp float f = uFogDensity * length(world.xyz - uCameraPos);
    vFog = exp(-f * f);
    vUp = n.y;
#ifdef SHADOWS
    vShadowPos = (uShadowMatrix * vec4(world.xyz + n * uShadowParams.y, 1.0)).xyz;
#else
    vShadowPos = vec3(0.5);
#endif
#else
    vWorld = world.xyz;
    vNormal = uNormalMatrix * normal;
#endif
}
)";

// Lighting in linear space: the sun (with its shadow) and the hemisphere light the surface, a soft
// shoulder keeps highlights from clipping, and the result goes back to sRGB before the fog, so the
// fog is the colour set.
const char* kLitFragment = R"(
uniform mediump vec4 uColour;
uniform mediump vec3 uEmission;
uniform mediump float uAlphaCutoff;
uniform mediump vec4 uSnow;      // rgb: the snow (sRGB), a: how far it settles (0: none)
uniform sampler2D uMainTex;
uniform highp sampler2DShadow uShadowMap;
)" FOG_FRAGMENT LIGHT_COMMON R"(
in highp vec2 vUv;
in mediump vec4 vColour;
#ifdef VERTEX_LIGHT
in mediump vec3 vShade;
in mediump vec3 vSunlit;
in mediump float vFog;
in mediump float vUp;
in highp vec3 vShadowPos;
#else
in highp vec3 vWorld;
in mediump vec3 vNormal;
#endif
layout(location = 0) out mediump vec4 oColour;
mediump vec3 toneMap(mediump vec3 c) {
    // Linear up to the knee, then an exponential shoulder that reaches white.
    const mediump float knee = 0.6;
    mediump vec3 over = max(c - knee, 0.0);
    return min(c, vec3(knee)) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
}
// How much of the sun reaches a point given in the shadow map's texture space.
highp float sunShadow(highp vec3 p) {
#ifndef SHADOWS
    return 1.0;
#else
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#ifndef SOFT_SHADOWS
    // One filtered tap: a texel-wide edge.
    return texture(uShadowMap, p);
#else
    // Four on a rotated square: a wider edge.
    highp float t = uShadowParams.x;
    highp float s = texture(uShadowMap, vec3(p.xy + vec2(-0.6, -1.4) * t, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(1.4, -0.6) * t, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.6, 1.4) * t, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(-1.4, 0.6) * t, p.z));
    return s * 0.25;
#endif
#endif
}
// Snow settles on the faces that look up, first on the texture's lighter tufts, so the dark needles
// show between the drifts and under every branch. Seen from far off, where a pixel spans many texels
// and the tufts average out, the drifts' edge widens so that a face takes about the share of snow
// its drifts show close up, rather than all of it or none.
mediump vec3 snowOn(mediump vec3 c, mediump float up) {
#ifndef SNOW
    return c;
#else
    mediump float tuft = smoothstep(0.04, 0.3, dot(c, vec3(0.3, 0.59, 0.11)));
    mediump float lie = up * 0.6 + tuft * 0.6;
    highp vec2 texels = fwidth(vUv) * vec2(textureSize(uMainTex, 0));
    mediump float far = clamp(log2(max(max(texels.x, texels.y), 1.0)) * 0.5 - 0.5, 0.0, 1.0) * 0.3;
    return mix(c, uSnow.rgb, smoothstep(1.0 - uSnow.a - far, 1.12 - uSnow.a + far, lie));
#endif
}
void main() {
    mediump vec4 base = texture(uMainTex, vUv) * uColour * vColour;
#ifdef CUTOUT
    if (base.a < uAlphaCutoff) discard;
#endif
#ifdef VERTEX_LIGHT
    mediump vec3 c = snowOn(base.rgb, vUp) * mix(vShade, vSunlit, sunShadow(vShadowPos));
    // The emission adds in nearly linear terms (squares), then a shoulder in sRGB terms: a parabola
    // from the knee at 0.75 that meets white at 1.25 and keeps within a few steps of the linear one.
    c = sqrt(c * c + uEmission * uEmission);
    mediump vec3 over = clamp(c - 0.75, 0.0, 0.5);
    c = min(c, vec3(0.75)) + over - over * over;
    oColour = vec4(mix(uFogColour, c, vFog), base.a);
#else
    mediump vec3 n = normalize(vNormal);
    mediump vec3 albedo = toLinear(snowOn(base.rgb, n.y));
    mediump vec3 hemi = hemisphere(n);
    mediump float diffuse = max(dot(n, -uLightDir), 0.0);
    if (diffuse > 0.0) diffuse *= sunShadow((uShadowMatrix * vec4(vWorld + n * uShadowParams.y, 1.0)).xyz);
    mediump vec3 light = hemi + uLightColour * diffuse;
#ifdef SHEEN
    light += (uLightColour * 0.5 + hemi) * rimLight(n, vWorld);
#endif
    mediump vec3 c = toneMap(albedo * light + toLinear(uEmission));
    oColour = vec4(applyFog(toSrgb(c), vWorld), base.a);
#endif
}
)";

// Depth from the sun for the shadow map; see-through cut-outs (foliage cards) cut the shadow too.
// Only the CUTOUT variants may drop fragments: a shader that can discard makes a software
// rasteriser shade every fragment before its depth test, hidden or not.
const char* kShadowFragment = R"(
uniform mediump vec4 uColour;
uniform mediump float uAlphaCutoff;
uniform sampler2D uMainTex;
in highp vec3 vWorld;
in mediump vec3 vNormal;
in highp vec2 vUv;
in mediump vec4 vColour;
layout(location = 0) out mediump vec4 oColour;
void main() {
#ifdef CUTOUT
    if (texture(uMainTex, vUv).a * uColour.a < uAlphaCutoff) discard;
#endif
    oColour = vec4(1.0);
}
)";

// Works on the stored sRGB values directly, with no conversion to linear space, no sun and no
// shoulder: texture, material and vertex colour multiply, the emission adds, and the fog mixes
// last. The sum is not clamped before the fog. With a density of 0.01 and a surface 100 metres
// away, f is 1 and exp(-1) leaves about 37% of the surface's colour. The alpha test is compiled in
// without any define, so uAlphaCutoff has to be set; at 0 it drops nothing. It reads vWorld, which
// the lit vertex body writes only when VERTEX_LIGHT is not defined.
const char* kUnlitFragment = R"(
uniform mediump vec4 uColour;
uniform mediump vec3 uEmission;
uniform mediump float uAlphaCutoff;
uniform sampler2D uMainTex;
)" FOG_FRAGMENT R"(
in highp vec3 vWorld;
in mediump vec3 vNormal;
in highp vec2 vUv;
in mediump vec4 vColour;
layout(location = 0) out mediump vec4 oColour;
void main() {
    mediump vec4 base = texture(uMainTex, vUv) * uColour * vColour;
    if (base.a < uAlphaCutoff) discard;
    oColour = vec4(applyFog(base.rgb + uEmission, vWorld), base.a);
}
)";

// The scope lens: the environment's cube map seen in the glass, tinted by the material colour.
const char* kLensFragment = R"(
uniform mediump vec4 uColour;
uniform mediump vec3 uEmission;
uniform samplerCube uCube;
)" FOG_FRAGMENT R"(
in highp vec3 vWorld;
in mediump vec3 vNormal;
in highp vec2 vUv;
in mediump vec4 vColour;
layout(location = 0) out mediump vec4 oColour;
void main() {
    highp vec3 view = normalize(vWorld - uCameraPos);
    mediump vec3 n = normalize(vNormal);
    mediump vec3 reflected = texture(uCube, reflect(view, n)).rgb;
    mediump float rim = pow(1.0 - max(dot(-view, n), 0.0), 3.0);
    mediump vec3 c = reflected * uColour.rgb * (0.6 + 0.4 * rim) + uEmission;
    oColour = vec4(applyFog(c, vWorld), uColour.a * vColour.a);
}
)";

// A triangle that covers the screen, for the image effects.
const char* kFullScreenVertex = R"(
out highp vec2 vUv;
void main() {
    highp vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The sky's triangle carries each corner's ray out of the camera: a ray to the far plane runs
// straight across the screen, so the pixels read theirs without a matrix of their own.
const char* kSkyVertex = R"(
uniform highp mat4 uInvViewProj;
uniform highp vec3 uCameraPos;
out highp vec3 vRay;
void main() {
    highp vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    highp vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = far.xyz / far.w - uCameraPos;
    gl_Position = vec4(p, 1.0, 1.0);  // at the far plane, so the sky only fills what geometry left empty
}
)";

// The sky: the material's gradient or cube map, then haze toward the horizon in the fog colour
// and, when a sun lights the scene, its disc and glow.
const char* kSkyFragment = R"(
uniform mediump vec4 uColour;    // zenith, or the tint of the cube map
uniform mediump vec4 uHorizon;
uniform mediump vec4 uGround;
uniform mediump float uUseCube;
uniform samplerCube uCube;
uniform mediump vec3 uLightDir;
uniform mediump vec3 uLightColour;
uniform mediump vec4 uSun;        // x: a sun is shown, y: disc size (cosine of its radius)
uniform mediump vec3 uFogColour;
uniform highp float uFogDensity;
in highp vec3 vRay;
layout(location = 0) out mediump vec4 oColour;
void main() {
    highp vec3 dir = normalize(vRay);
    mediump vec3 gradient = dir.y >= 0.0 ? mix(uHorizon.rgb, uColour.rgb, sqrt(dir.y))
                                         : mix(uHorizon.rgb, uGround.rgb, sqrt(-dir.y));
    mediump vec3 cube = texture(uCube, dir).rgb * uColour.rgb;
    mediump vec3 c = mix(gradient, cube, uUseCube);
    if (uFogDensity > 0.0) {
        mediump float haze = exp(-max(dir.y, 0.0) * 9.0) * clamp(uFogDensity * 120.0, 0.0, 0.85);
        c = mix(c, uFogColour, haze);
    }
    if (uSun.x > 0.5) {
        highp float toward = max(dot(dir, -uLightDir), 0.0);
        // The glow's powers by squaring: toward^24 and toward^400.
        highp float t2 = toward * toward, t4 = t2 * t2, t8 = t4 * t4, t16 = t8 * t8;
        highp float t128 = t16 * t16 * t16 * t16 * t16 * t16 * t16 * t16;
        mediump vec3 sun = min(uLightColour, vec3(1.0));
        c += sun * (t16 * t8 * 0.28 + t128 * t128 * t128 * t16 * 0.35);
        mediump float disc = smoothstep(uSun.y - 0.00004, uSun.y + 0.00004, toward);
        c = mix(c, vec3(1.0, 0.98, 0.9) * max(sun, vec3(0.9)), disc);
    }
    oColour = vec4(min(c, vec3(1.0)), 1.0);
}
)";

// Billboards: each particle is four vertices at its centre, spread along the camera's axes.
const char* kParticleVertex = R"(
layout(location = 0) in highp vec3 aPosition;  // particle centre, world
layout(location = 1) in highp vec3 aNormal;    // x: size in metres
layout(location = 2) in highp vec2 aUv;        // corner, -0.5 to 0.5
layout(location = 3) in mediump vec4 aColour;
uniform highp mat4 uViewProj;
uniform highp vec3 uCameraRight;
uniform highp vec3 uCameraUp;
out highp vec3 vWorld;
out highp vec2 vUv;
out mediump vec4 vColour;
void main() {
    highp vec3 world = aPosition + (uCameraRight * aUv.x + uCameraUp * aUv.y) * aNormal.x;
    vWorld = world;
    vUv = aUv + 0.5;
    vColour = aColour;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The distance is measured from the middle of the quad, where vUv is 0.5 on both axes: alpha is
// whole out to 0.25, half at 0.375 and gone at 0.5, which is the middle of each side. The corners,
// about 0.71 away, are therefore clear. Nothing is discarded, so those fragments are still written
// with an alpha of 0 and vanish only under blending that uses alpha. The fog changes the colour
// and leaves the alpha alone, so a distant particle turns to the fog colour rather than fading
// out.
const char* kParticleFragment = R"(
uniform sampler2D uMainTex;
)" FOG_FRAGMENT R"(
in highp vec3 vWorld;
in highp vec2 vUv;
in mediump vec4 vColour;
layout(location = 0) out mediump vec4 oColour;
void main() {
    // A soft disc, so untextured particles read as drops and dust rather than squares.
    mediump float disc = 1.0 - smoothstep(0.25, 0.5, length(vUv - 0.5));
    mediump vec4 c = texture(uMainTex, vUv) * vColour;
    oColour = vec4(applyFog(c.rgb, vWorld), c.a * disc);
}
)";

// The positions arrive in world space, so there is no model matrix, and vWorld is passed on only
// for the fog. Unlike the particles, nothing here widens the shape along the camera's axes: both
// edges of the trail must already be in the vertices. Location 1, the normal's place in the lit
// layout, is left out, while the UV and colour keep the locations 2 and 3 that the other vertex
// bodies give them, so the vertex layout set up for a trail has to follow the same numbers.
const char* kTrailVertex = R"(
layout(location = 0) in highp vec3 aPosition;
layout(location = 2) in highp vec2 aUv;  // x: along the trail, y: across it (0 to 1)
layout(location = 3) in mediump vec4 aColour;
uniform highp mat4 uViewProj;
out highp vec3 vWorld;
out highp vec2 vUv;
out mediump vec4 vColour;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColour = aColour;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The alpha is a straight-sided tent across the trail: vUv.y of 0.5 gives 1, 0.25 gives 0.5, and
// either edge gives 0, so the sides melt away without a texture. This relies on the vertices
// running from 0 to 1 across the width. Fading along the length has to come from the vertex
// colour's alpha, since vUv.x takes no part in the result.
const char* kTrailFragment = R"(
)" FOG_FRAGMENT R"(
in highp vec3 vWorld;
in highp vec2 vUv;
in mediump vec4 vColour;
layout(location = 0) out mediump vec4 oColour;
void main() {
    mediump float edge = 1.0 - abs(vUv.y * 2.0 - 1.0);
    oColour = vec4(applyFog(vColour.rgb, vWorld), vColour.a * edge);
}
)";

// Turns pixels into clip space and flips the vertical axis, because the list counts down from the
// top while clip space counts up. On a 1280 by 720 screen the point (320, 180) becomes (-0.5,
// 0.5), and (0, 0) becomes (-1, 1), the top-left corner. uScreenSize must be in the same units as
// the positions and neither part may be 0, as both are divisors. Every vertex gets the same depth,
// so depth cannot sort the widgets and their order has to come from the order of drawing.
const char* kUiVertex = R"(
layout(location = 0) in highp vec2 aPosition;  // pixels from the top-left corner
layout(location = 2) in highp vec2 aUv;
layout(location = 3) in mediump vec4 aColour;
uniform highp vec2 uScreenSize;
out highp vec2 vUv;
out mediump vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

// One program serves both pictures and text, with the flag choosing between them. For a texel of
// (0, 0, 0, 0.5) under an opaque white vertex colour, 0 gives half-transparent black, the
// texture's own colour, while 1 gives half-transparent white, as only the texel's alpha counts.
// The flag belongs to the texture being drawn and must change with it. Values in between would
// blend the two results.
const char* kUiFragment = R"(
uniform sampler2D uMainTex;
uniform mediump float uAlphaOnly;  // 1: glyph atlas, its alpha masks the vertex colour
in highp vec2 vUv;
in mediump vec4 vColour;
layout(location = 0) out mediump vec4 oColour;
void main() {
    mediump vec4 t = texture(uMainTex, vUv);
    oColour = mix(vColour * t, vec4(vColour.rgb, vColour.a * t.a), uAlphaOnly);
}
)";

// Colour tint: the picture's brightness in the tint colour, blended in by intensity (a thermal
// look at full intensity, a cast of colour below it).
const char* kTintFragment = R"(
uniform sampler2D uSource;
uniform mediump vec4 uTint;
uniform mediump float uIntensity;
in highp vec2 vUv;
layout(location = 0) out mediump vec4 oColour;
void main() {
    mediump vec4 c = texture(uSource, vUv);
    mediump float luma = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    oColour = vec4(mix(c.rgb, luma * uTint.rgb, uIntensity), 1.0);
}
)";

// Focus blur: a disc of taps whose radius grows with the distance from the focus plane.
const char* kFocusBlurFragment = R"(
uniform sampler2D uSource;
uniform highp sampler2D uDepth;
uniform highp vec2 uTexel;          // 1 / target size
uniform highp vec2 uClip;           // near, far in metres
uniform highp float uFocusDistance; // metres
uniform mediump float uStrength;    // 0: sharp, 1: widest blur
in highp vec2 vUv;
layout(location = 0) out mediump vec4 oColour;
highp float metres(highp vec2 uv) {
    highp float z = texture(uDepth, uv).r * 2.0 - 1.0;
    return 2.0 * uClip.x * uClip.y / (uClip.y + uClip.x - z * (uClip.y - uClip.x));
}
void main() {
    highp float d = metres(vUv);
    mediump float coc = clamp(abs(d - uFocusDistance) / max(uFocusDistance, 0.01), 0.0, 1.0) * uStrength;
    highp vec2 radius = uTexel * 8.0 * coc;
    mediump vec4 sum = texture(uSource, vUv);
    for (int i = 0; i < 12; ++i) {
        highp float a = float(i) * 0.5235988;
        highp float r = (i % 2 == 0) ? 1.0 : 0.5;
        sum += texture(uSource, vUv + vec2(cos(a), sin(a)) * radius * r);
    }
    oColour = vec4(sum.rgb / 13.0, 1.0);
}
)";

// Each row is a name, the program's own defines, the vertex body and the fragment body. The rows
// are found by position, so they must stand in the order of the ShaderProgram values. Every define
// ends in a newline because shaderText joins the pieces as they are, and a directive needs a line
// to itself. The skinned rows define CUTOUT as well, so skinned meshes always go through the alpha
// test, in the picture and in the shadow map alike. The shadow, unlit and lens rows reuse the lit
// vertex body for its plain outputs, vWorld and vNormal.
const ShaderSource kSources[] = {
    {"lit", "", kLitVertex, kLitFragment},
    {"lit_cutout", "#define CUTOUT 1\n", kLitVertex, kLitFragment},
    {"lit_skinned", "#define SKINNED 1\n#define CUTOUT 1\n", kLitVertex, kLitFragment},
    {"shadow", "", kLitVertex, kShadowFragment},
    {"shadow_cutout", "#define CUTOUT 1\n", kLitVertex, kShadowFragment},
    {"shadow_skinned", "#define SKINNED 1\n#define CUTOUT 1\n", kLitVertex, kShadowFragment},
    {"unlit", "", kLitVertex, kUnlitFragment},
    {"sky", "", kSkyVertex, kSkyFragment},
    {"lens", "", kLitVertex, kLensFragment},
    {"particles", "", kParticleVertex, kParticleFragment},
    {"trail", "", kTrailVertex, kTrailFragment},
    {"ui", "", kUiVertex, kUiFragment},
    {"effect_tint", "", kFullScreenVertex, kTintFragment},
    {"effect_focus_blur", "", kFullScreenVertex, kFocusBlurFragment},
};
// Stops the build when a program is added to the enum without a row here, or the other way round;
// otherwise the lookup below could read past the table. It compares only the number of rows: two
// rows that have changed places still pass, and each program would then get the other's shader.
static_assert(sizeof(kSources) / sizeof(kSources[0]) == static_cast<size_t>(ShaderProgram::Count));

}  // namespace

// The reference points into the constant table, so it stays valid for the life of the program and
// callers need not copy the row. The index is not checked: p has to be a real program, since Count
// would land one past the last row.
const ShaderSource& shaderSource(ShaderProgram p) {
    return kSources[static_cast<int>(p)];
}

// Tells how many feature combinations a program can be built in. The three programs chosen are the
// ones that use kLitFragment, the only fragment body that tests the feature macros. The rest have
// a single text, to be built with no features: unlit and lens share the lit vertex body, and
// VERTEX_LIGHT would take away the vWorld their fog reads, so they would no longer link. A new
// program that lights its surfaces must be named here too, or it gets only one variant.
unsigned variantCount(ShaderProgram p) {
    return p == ShaderProgram::Lit || p == ShaderProgram::LitCutout || p == ShaderProgram::LitSkinned
               ? kLitVariants
               : 1;
}

// Returns the text of one stage, put together in a fixed order: version, precisions, the program's
// defines, the feature defines, the body. `features` is a set of bits, each adding one macro, so
// LitCutout with kLitShadows and kLitSnow gets CUTOUT, SHADOWS and SNOW. Both stages of a program
// must be built with the same bits, because the macros decide which variables pass between them.
std::string shaderText(const ShaderSource& s, bool fragment, bool gles, unsigned features) {
    // GLSL accepts nothing but blanks and comments before the version directive, which is why it
    // is added first and the bodies leave it out. Both versions allow layout(location) on vertex
    // inputs and fragment outputs, which the bodies depend on.
    std::string t = gles ? "#version 300 es\n" : "#version 330 core\n";
    // A GLSL ES fragment stage has no default precision for float, so an unqualified one would not
    // compile without this. In the vertex stage the line lowers the default, which is highp there.
    // Positions, matrices and texture coordinates therefore need their own highp, or they may lose
    // precision on devices with a true 16-bit mediump.
    t += "precision mediump float;\nprecision highp int;\n";
    // GLSL ES reads sampler2D and samplerCube at lowp unless told otherwise and has no default at
    // all for sampler2DShadow. The vertex bodies declare no samplers, so only the fragment stage
    // needs these.
    if (fragment)
        t += "precision highp sampler2D;\nprecision mediump samplerCube;\nprecision highp sampler2DShadow;\n";
    // Both stages get the same defines, although SKINNED matters only to the vertex body and
    // CUTOUT only to the fragment bodies; a macro that a body does not test changes nothing.
    t += s.defines;
    // Without SHADOWS, sunShadow returns 1 for every point, so the surface is fully sunlit and the
    // shadow map is never sampled.
    if (features & kLitShadows) t += "#define SHADOWS 1\n";
    // This is tested only inside the SHADOWS branch, so on its own it has no effect. With both
    // set, the four taps are averaged: if three of them are lit, 0.75 of the sun gets through.
    if (features & kLitSoftShadows) t += "#define SOFT_SHADOWS 1\n";
    // The rim is added in whichever stage does the lighting. It grows as the surface turns
    // edge-on: where the normal and the view have a dot product of 0.5 it is 0.125 of uSheen, and
    // at the silhouette it is the whole of it.
    if (features & kLitSheen) t += "#define SHEEN 1\n";
    // Snow is switched off by leaving this out rather than by the uniform alone. With uSnow.a at
    // 0.5, seen close up, the cover runs from none at a lie of 0.5 to full at 0.62: a level face
    // with dark texels scores 0.6 and is about 93% white, while a vertical one with dark texels
    // scores 0 and stays bare.
    if (features & kLitSnow) t += "#define SNOW 1\n";
    // Changes what passes between the stages: vShade, vSunlit, vFog, vUp and vShadowPos replace
    // vWorld and vNormal. If only one stage had it, the program would not link.
    if (features & kLitVertexLight) t += "#define VERTEX_LIGHT 1\n";
    // The body goes last because the preprocessor works from top to bottom: a define placed after
    // an #ifdef would come too late to switch it.
    t += fragment ? s.fragment : s.vertex;
    return t;
}

}  // namespace ws
