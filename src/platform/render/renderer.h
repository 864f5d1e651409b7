// The scene's renderer: draws every enabled camera in depth order, each with its culling mask and
// image effects, then the overlay (the widgets' DrawList2D) on top. Static scenery is merged into
// batches at its first draw; renderers that leave every camera's view get onLeaveView.
//
// Every camera that clears the screen first draws the sun's shadow map, fitted to the part of its
// view the quality level shades (farther along a narrow field of view, so the scope still sees
// shadows); cameras drawn over another's picture are not shaded.
//
// The host calls renderFrame after each engine frame, then takes a screenshot if asked, then
// presents the surface.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/mesh.h"
#include "platform/core/scene.h"
#include "platform/render/render_device.h"
#include "platform/render/render_settings.h"
#include "platform/services/quality_settings.h"

namespace ws {

class Camera;
class Light;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class RenderComponent;
class TrailRenderer;
struct DrawList2D;

class Renderer : public SceneSystem {
  public:
    explicit Renderer(Scene& scene);
    ~Renderer() override;

    RenderSettings& settings() { return settings_; }
    // The quality level the frames are drawn at: render scale, samples, shadows, draw distance,
    // vegetation and particle shares, fog. renderFrame takes it from the App's quality table before
    // every frame, so a change of level shows on the next frame.
    void setQuality(const QualityLevel& q) { quality_ = q; }
    const QualityLevel& quality() const { return quality_; }
    // Cameras active and enabled, in no particular order.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    // Drawn last, over the whole frame; null for none. The list must live until the next frame.
    void setOverlay(const DrawList2D* list) { overlay_ = list; }

    // Draws the scene to the device's default target of `width` x `height` pixels.
    void render(RenderDevice& device, int width, int height);
    // Writes the last rendered frame as a PNG; throws std::runtime_error naming the file when the
    // device has no pixels or the file cannot be written. Call before the surface is presented.
    void screenshot(const std::string& path);

    // Figures of the last frame.
    int drawCalls() const { return drawCalls_; }
    int64_t triangles() const { return triangles_; }
    // The size of the 3D picture before it is scaled to the screen.
    int sceneWidth() const { return sceneW_; }
    int sceneHeight() const { return sceneH_; }
    size_t staticBatchCount() const { return batches_.size(); }

    // Components report themselves while active and enabled.
    void track(Camera& c, bool on);
    void track(RenderComponent& r, bool on);
    void track(ParticleSystem& p, bool on);
    void track(TrailRenderer& t, bool on);
    void track(Light& l, bool on);

  private:
    struct Batch;
    struct DrawItem;
    template <class T>
    static void roster(std::vector<T*>& list, T& c, bool on);
    void updateBatches();
    void drawCamera(RenderDevice& device, Camera& cam, const ViewParams& base);
    // Fits the sun's view to the camera's and draws the opaque lit things it sees into the map.
    void drawShadows(RenderDevice& device, const Camera& cam, ViewParams& v);
    int drawnIndices(const Mesh* mesh, const Material* mat) const;
    // The level of detail of `r` (world bounds `wb`) seen from `eye` through a view of that half
    // angle's tangent, on a picture drawn at the quality level's render scale: a smaller picture
    // takes each coarser level as much nearer as its pixels are larger.
    const Mesh* meshFor(const RenderComponent& r, const Bounds& wb, const vec3& eye, float tanHalf) const;
    void reportLeftView();

    RenderSettings settings_;
    const DrawList2D* overlay_ = nullptr;
    std::vector<Camera*> cameras_;
    std::vector<RenderComponent*> renderers_;
    std::vector<ParticleSystem*> particles_;
    std::vector<TrailRenderer*> trails_;
    std::vector<Light*> lights_;
    std::vector<std::unique_ptr<Batch>> batches_;
    std::vector<DrawItem> opaque_, transparent_;  // scratch, kept to save allocations
    std::vector<ParticleVertex> particleScratch_;
    std::vector<TrailVertex> trailScratch_;
    std::vector<mat4> skinScratch_;
    RenderDevice* device_ = nullptr;  // of the last frame, for screenshots
    int width_ = 0, height_ = 0;
    uint64_t frame_ = 0;
    int drawCalls_ = 0;
    int64_t triangles_ = 0;
    int sceneW_ = 0, sceneH_ = 0;
    QualityLevel quality_;
    // The shadow map of the camera being drawn.
    bool shadowsDrawn_ = false;
    mat4 shadowMatrix_{1.0f};
    float shadowTexel_ = 0, shadowOffset_ = 0;
};

// The render hook: draws the scene through the engine's RenderDevice service (nothing without one),
// at the quality level of the engine's App service when there is one.
void renderFrame(Scene& scene, int width, int height);

// Writes RGBA8 pixels, top row first, as a PNG; false when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace ws
