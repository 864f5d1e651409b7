#include "platform/render/render_device.h"

namespace ws {
namespace {

// Headless: nothing is drawn, but each request counts as the draw call the GL device would make,
// so batching and culling can be measured without a GPU.
class NullRenderDevice final : public RenderDevice {
  public:
    bool drawsPixels() const override { return false; }
    void beginFrame(int, int) override { drawCalls_ = 0; }
    void setViewport(int, int, int, int) override {}
    void clear(const Colour*, bool) override {}
    void setView(const ViewParams&) override {}
    void drawMesh(const MeshDraw&) override { ++drawCalls_; }
    void drawSky(const Material&) override { ++drawCalls_; }
    void drawParticles(const std::vector<ParticleVertex>& q, const Texture*, bool) override {
        if (!q.empty()) ++drawCalls_;
    }
    void drawTrail(const std::vector<TrailVertex>& s, bool) override {
        if (s.size() >= 4) ++drawCalls_;
    }
    void drawOverlay(const DrawList2D& l) override { drawCalls_ += static_cast<int>(l.commands.size()); }
    void beginEffects(bool) override {}
    void endEffects(const std::vector<EffectPass>& passes) override {
        drawCalls_ += static_cast<int>(passes.size());
    }
    bool readPixels(int, int, std::vector<uint8_t>&) override { return false; }
};

}  // namespace

std::unique_ptr<RenderDevice> createNullRenderDevice() {
    return std::make_unique<NullRenderDevice>();
}

}  // namespace ws
