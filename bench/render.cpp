// One frame of a level-sized scene: 2,000 drawn objects (scenery marked static in nine materials,
// like the landscape groups, plus a few moving animals), 1280 x 720, all in view.
//
//   Renderer/NullDevice   the renderer's own CPU work per frame (culling, batching checks, sorting)
//   Renderer/GlSubmit     the same plus GL command submission to Mesa, without waiting for pixels
//   Renderer/GlFinished   the whole frame drawn by llvmpipe (software, so this is mostly raster)
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/render/camera.h"
#include "platform/render/gl_surface.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/register_types.h"
#include "platform/render/render_assets.h"
#include "platform/render/renderer.h"

namespace ws {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kStatic = 1960, kMoving = 40;

struct BenchScene {
    Engine engine;
    std::vector<Transform*> movers;

    explicit BenchScene(std::shared_ptr<RenderDevice> device) {
        static const bool registered = (registerRenderTypes(Registry::global()), true);
        (void)registered;
        installRender(engine);
        engine.setService<RenderDevice>(std::move(device));
        auto scene = engine.makeScene("Bench");
        std::vector<std::shared_ptr<Material>> materials;
        for (int i = 0; i < 9; ++i) {
            auto m = std::make_shared<Material>();
            m->colour = Colour(0.3f + 0.07f * i, 0.5f, 0.3f);
            materials.push_back(m);
        }
        auto rock = std::make_shared<Mesh>(makeSphere(0.8f, 10));
        auto trunk = std::make_shared<Mesh>(makeCylinder(0.3f, 4, 8));
        auto body = std::make_shared<Mesh>(makeBox(vec3(0.8f, 1.2f, 2)));
        SceneObject& cam = scene->createObject("Camera");
        cam.transform().setPosition({0, 12, -10});
        cam.transform().setEulerAngles({20, 0, 0});
        Camera& c = cam.addComponent<Camera>();
        c.fieldOfView = 70;
        c.farClip = 600;
        // Scenery over a field in front of the camera, about 180 m wide and deep.
        for (int i = 0; i < kStatic; ++i) {
            SceneObject& o = scene->createObject("Scenery");
            const float x = float(i % 49) * 3.7f - 90, z = float(i / 49) * 4.5f + 5;
            o.transform().setPosition({x, 0, z});
            auto& r = o.addComponent<MeshRenderer>();
            r.mesh = i % 3 ? rock : trunk;
            r.materials = {materials[i % 9]};
            r.batchStatic = true;
        }
        for (int i = 0; i < kMoving; ++i) {
            SceneObject& o = scene->createObject("Animal");
            o.transform().setPosition({float(i % 10) * 6 - 27, 0.6f, 30 + float(i / 10) * 8});
            auto& r = o.addComponent<MeshRenderer>();
            r.mesh = body;
            r.materials = {materials[i % 9]};
            movers.push_back(&o.transform());
        }
        engine.switchScene(std::move(scene));
    }

    void frame(int n) {
        for (Transform* t : movers) t->translate({0, 0, 0.01f * (n % 2 ? 1 : -1)});
        renderFrame(engine.scene(), kWidth, kHeight);
    }
    Renderer& renderer() { return *engine.scene().system<Renderer>(); }
};

std::unique_ptr<GlSurface> offscreenSurface() {
    GlSurfaceDef def;
    def.offscreen = true;
    def.width = kWidth;
    def.height = kHeight;
    def.vsync = false;
    return createGlSurface(def);
}

void report(benchmark::State& state, BenchScene& s) {
    state.counters["drawCalls"] = s.renderer().drawCalls();
    state.counters["staticBatches"] = double(s.renderer().staticBatchCount());
    state.counters["objects"] = kStatic + kMoving;
}

void NullDevice(benchmark::State& state) {
    BenchScene s(createNullRenderDevice());
    int n = 0;
    s.frame(n++);  // the first frame builds the static batches
    for (auto _ : state) s.frame(n++);
    report(state, s);
}
BENCHMARK(NullDevice)->Name("Renderer/NullDevice")->Unit(benchmark::kMillisecond);

void Gl(benchmark::State& state, bool finish) {
    auto surface = offscreenSurface();
    BenchScene s(std::shared_ptr<RenderDevice>(createGlRenderDevice(false)));
    int n = 0;
    s.frame(n++);
    glFinish();
    for (auto _ : state) {
        s.frame(n++);
        if (finish) glFinish();
        state.PauseTiming();
        if (!finish) glFinish();  // keep Mesa's queue from growing between measured frames
        state.ResumeTiming();
    }
    report(state, s);
}
BENCHMARK_CAPTURE(Gl, submit, false)->Name("Renderer/GlSubmit")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Gl, finished, true)
    ->Name("Renderer/GlFinished")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
}  // namespace ws

BENCHMARK_MAIN();
