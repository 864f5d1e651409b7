// A scene drawn offscreen through SDL's offscreen driver and Mesa, read back as pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/registry.h"
#include "platform/render/gl_surface.h"
#include "platform/render/register_types.h"
#include "platform/render/render_device.h"
#include "platform/render/renderer.h"
#include "support/test_scene.h"

namespace ws::test {

inline void registerRenderOnce() {
    static const bool done = (registerRenderTypes(Registry::global()), true);
    (void)done;
}

struct Rgb {
    int r, g, b;
};

inline ::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 6) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", " << want.g
           << ", " << want.b << ") within " << tolerance;
}

// `gl` false: the null device, for headless checks of culling and batching. `soleDevice`: the GL
// device frees what it uploads of draw-only assets, so a test gives it assets of its own.
class RenderedScene {
  public:
    static constexpr int kWidth = 160, kHeight = 90;

    explicit RenderedScene(const std::string& json, bool gl = true, bool gles = false,
                           bool soleDevice = false) {
        registerRenderOnce();
        if (gl) {
            GlSurfaceDef def;
            def.offscreen = true;
            def.gles = gles;
            def.width = kWidth;
            def.height = kHeight;
            def.vsync = false;
            // No skip here: a machine that cannot make the context must fail these tests.
            surface = createGlSurface(def);
        }
        scene = std::make_unique<TestScene>(json, [&](Engine& e) {
            installRender(e);
            std::shared_ptr<RenderDevice> device(gl ? createGlRenderDevice(gles, soleDevice)
                                                    : createNullRenderDevice());
            e.setService<RenderDevice>(device);
            e.addRenderHook([&e] { renderFrame(e.scene(), kWidth, kHeight); });
        });
    }

    Renderer& renderer() { return *scene->scene().system<Renderer>(); }
    // Steps one frame (which draws it) and reads the picture back.
    void draw() {
        scene->step();
        ASSERT_TRUE(scene->engine.service<RenderDevice>()->readPixels(kWidth, kHeight, pixels_));
    }
    // x from the left, y from the top, in pixels of the last drawn frame.
    Rgb at(int x, int y) const {
        const size_t i = (size_t(y) * kWidth + x) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    Rgb centre() const { return at(kWidth / 2, kHeight / 2); }
    // Pixels along the middle row for which `match` holds.
    template <class F>
    int countRow(F match) const {
        int n = 0;
        for (int x = 0; x < kWidth; ++x) n += match(at(x, kHeight / 2)) ? 1 : 0;
        return n;
    }

    std::unique_ptr<GlSurface> surface;  // declared first: the context outlives the scene
    std::unique_ptr<TestScene> scene;

  private:
    std::vector<uint8_t> pixels_;
};

}  // namespace ws::test
