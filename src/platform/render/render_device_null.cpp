/*
 * Answers the renderer's requests with bookkeeping alone. beginFrame zeroes the tallies and stores
 * the frame size, which beginScene then scales, so it has to come first. Each drawing request adds
 * to the tallies and endScene adds the last ones, so the totals are complete only after it.
 * Requests that merely change state do nothing.
 */
#include <algorithm>

#include "platform/core/mesh.h"
#include "platform/render/render_device.h"

namespace ws {
namespace {

// Headless: nothing is drawn, but each request counts as the draw call the GL device would make,
// so batching and culling can be measured without a GPU.
class NullRenderDevice final : public RenderDevice {
  public:
    bool drawsPixels() const override { return false; }
    void beginFrame(int width, int height) override {
        drawCalls_ = 0;
        triangles_ = 0;
        frameW_ = width;
        frameH_ = height;
        sceneW_ = width;
        sceneH_ = height;
    }
    void beginScene(float scale, int) override {
        // Rounds to the nearest pixel (1001 at scale 0.5 gives 501) and never drops below one.
        sceneW_ = std::max(1, int(frameW_ * scale + 0.5f));
        sceneH_ = std::max(1, int(frameH_ * scale + 0.5f));
    }
    void endScene(const DrawList2D* overlay) override {
        // A scene of another size than the frame costs one more draw to bring it to the frame.
        if (sceneW_ != frameW_ || sceneH_ != frameH_) ++drawCalls_;
        if (overlay) drawCalls_ += static_cast<int>(overlay->commands.size());
    }
    void beginShadows(const mat4&, int) override {}
    void endShadows() override {}
    void setViewport(int, int, int, int) override {}
    void clear(const Colour*, bool) override {}
    void setView(const ViewParams&) override {}
    void drawMesh(const MeshDraw& d) override {
        ++drawCalls_;
        // A negative indexCount means the whole mesh; zero adds no triangles, though the call
        // still counts.
        if (d.mesh) triangles_ += d.indexCount >= 0 ? d.indexCount / 3 : d.mesh->triangleCount();
    }
    void drawSky(const Material&) override { ++drawCalls_; }
    void drawParticles(const std::vector<ParticleVertex>& q, const Texture*, bool) override {
        if (!q.empty()) ++drawCalls_;
    }
    void drawTrail(const std::vector<TrailVertex>& s, bool) override {
        if (s.size() >= 4) ++drawCalls_;
    }
    void beginEffects(bool) override {}
    void endEffects(const std::vector<EffectPass>& passes) override {
        drawCalls_ += static_cast<int>(passes.size());
    }
    bool readPixels(int, int, std::vector<uint8_t>&) override { return false; }

  private:
    int frameW_ = 0, frameH_ = 0;
};

}  // namespace

std::unique_ptr<RenderDevice> createNullRenderDevice() {
    return std::make_unique<NullRenderDevice>();
}

}  // namespace ws
