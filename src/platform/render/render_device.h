// The drawing backend behind the renderer: GL (desktop 3.3 core or GLES 3.0, one code path) or
// null for headless runs, which draws nothing but counts what it was asked to draw.
//
// The renderer decides what is drawn and in which order; the device owns every GPU object. Meshes
// and textures are uploaded on first use and kept in their `gpu` slot; a texture whose `revision`
// changed is uploaded again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_list_2d.h"

namespace ws {

class Mesh;
class Material;
class Texture;

// What every world draw of one camera shares.
struct ViewParams {
    mat4 view{1.0f};
    mat4 projection{1.0f};
    vec3 cameraPosition{0.0f};
    vec3 cameraRight{1, 0, 0};
    vec3 cameraUp{0, 1, 0};
    float nearClip = 0.3f, farClip = 1000.0f;  // metres
    vec3 lightDirection{0.3f, -1.0f, 0.4f};    // the way the light travels, unit length
    Colour lightColour{1, 1, 1};               // colour x intensity
    Colour ambient{0.35f, 0.35f, 0.38f};
    Colour fogColour{0.5f, 0.5f, 0.5f};
    float fogDensity = 0.0f;  // 0: no fog
    bool sun = false;         // the sky shows the light's disc
    // Sun shadows: world to shadow-map texture space (xyz in 0..1), valid when `shadows`.
    bool shadows = false;
    mat4 shadowMatrix{1.0f};
    float shadowTexel = 0.0f;         // one texel of the map, in its texture space
    float shadowNormalOffset = 0.0f;  // metres a receiver is pushed out along its normal
    bool softShadows = true;          // four taps of the map a pixel instead of one
    bool vertexLighting = false;      // lit surfaces take their light and fog from the vertices
};

struct MeshDraw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    mat4 model{1.0f};
    // Skinned meshes: bone world matrix x bind pose for each bone (model is then ignored).
    const mat4* bones = nullptr;
    int boneCount = 0;
    // Draws only the first indices (a thinned-out share of scattered vegetation); -1: all.
    int indexCount = -1;
};

// One particle is four of these, sharing a centre, with corners (-0.5..0.5) in `corner`.
struct ParticleVertex {
    vec3 centre;
    float size;  // metres
    vec2 corner;
    vec4 colour;
};

// A camera-facing ribbon, two vertices (left and right edge) a point along the trail.
struct TrailVertex {
    vec3 position;
    vec2 uv;  // x: 0 at the head to 1 at the tail; y: 0 or 1 across
    vec4 colour;
};

struct EffectPass {
    enum class Kind { Tint, FocusBlur } kind = Kind::Tint;
    Colour colour = colours::white;  // tint
    float intensity = 1.0f;          // tint, 0..1
    float focusDistance = 10.0f;     // blur, metres
    float strength = 0.5f;           // blur, 0..1
};

class RenderDevice {
  public:
    virtual ~RenderDevice() = default;
    virtual bool drawsPixels() const = 0;

    // Starts a frame on the default target of `width` x `height` pixels; resets the counters.
    virtual void beginFrame(int width, int height) = 0;
    // Between the two calls the cameras draw to a picture of `scale` x the frame's size, with
    // `msaa` samples a pixel (0: one), which endScene scales up onto the default target. Viewports
    // stay in the frame's pixels. Scale 1 without samples draws straight to the target. endScene
    // then draws `overlay` (screen-space triangles over the whole target; none when null) on top.
    virtual void beginScene(float scale, int msaa) = 0;
    virtual void endScene(const DrawList2D* overlay) = 0;
    // Between the two calls meshes are drawn into the sun's shadow map of `resolution` texels a
    // side, seen through `lightViewProj`; the map then shades lit draws whose view has `shadows`.
    virtual void beginShadows(const mat4& lightViewProj, int resolution) = 0;
    virtual void endShadows() = 0;
    // The part of the target that following draws cover, in pixels from the bottom-left.
    virtual void setViewport(int x, int y, int width, int height) = 0;
    // Clears the viewport: the colour when given, the depth when asked.
    virtual void clear(const Colour* colour, bool depth) = 0;
    virtual void setView(const ViewParams& view) = 0;

    virtual void drawMesh(const MeshDraw& d) = 0;
    // Fills every pixel still at the far plane with the sky material.
    virtual void drawSky(const Material& sky) = 0;
    virtual void drawParticles(const std::vector<ParticleVertex>& quads, const Texture* texture,
                               bool additive) = 0;
    virtual void drawTrail(const std::vector<TrailVertex>& strip, bool additive) = 0;

    // Image effects of one camera: between the two calls, draws go to an offscreen picture of the
    // viewport (starting from what the target already shows when keepContents), which the passes
    // then carry back to the target, in order.
    virtual void beginEffects(bool keepContents) = 0;
    virtual void endEffects(const std::vector<EffectPass>& passes) = 0;

    // The pixels of the default target, RGBA8, top row first; false when the device has none.
    virtual bool readPixels(int width, int height, std::vector<uint8_t>& rgba) = 0;

    // Figures since beginFrame: draw calls, mesh triangles, the scene picture's size in pixels.
    int drawCalls() const { return drawCalls_; }
    int64_t triangles() const { return triangles_; }
    int sceneWidth() const { return sceneW_; }
    int sceneHeight() const { return sceneH_; }
    // A renderer that runs on the CPU (Mesa's llvmpipe and the like).
    virtual bool software() const { return false; }

  protected:
    int drawCalls_ = 0;
    int64_t triangles_ = 0;
    int sceneW_ = 0, sceneH_ = 0;
};

// Needs a current GL context (see gl_surface.h); `gles` picks the shader dialect. Throws
// std::runtime_error naming the shader when one fails to compile. A `soleDevice` is the only one
// the process makes: it frees the CPU copy of every draw-only mesh and texture it uploads, which
// no later device could then upload again.
std::unique_ptr<RenderDevice> createGlRenderDevice(bool gles, bool soleDevice = false);
std::unique_ptr<RenderDevice> createNullRenderDevice();

}  // namespace ws
