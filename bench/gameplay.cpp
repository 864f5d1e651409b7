// One frame of the heaviest hunt level (level 12: five lions on the whole ground), forest, while
// the hunt runs: every controller, the physics steps, the animals, the HUD.
//
//   Gameplay/Headless   the game's CPU work per frame, drawing nothing
//   Gameplay/Offscreen  the same frame drawn at 1280 x 720 by Mesa (llvmpipe here), to the end, at
//                       the quality table's default
//   Draw/Null/<level>   one drawn frame at each quality level on the null device: the renderer's
//                       own CPU share (culling, batching, shadow fitting, sorting, submission)
//   Draw/Software/<level>  the same frame drawn to the end by llvmpipe with two threads
// Counters: draw calls, triangles and the 3D picture's width of the frame.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include "game_types.h"
#include "hud/GamePlay_UI_Handler_B.h"
#include "level/Game_Controller_GZ1.h"
#include "level/TimerF.h"
#include "platform/core/engine.h"
#include "platform/core/paths.h"
#include "platform/core/registry.h"
#include "platform/host/app_main.h"
#include "platform/host/platform_setup.h"
#include "platform/host/screen.h"
#include "platform/render/render_device.h"
#include "platform/render/renderer.h"
#include "platform/services/app_services.h"
#include "platform/scene/scene_loader.h"
#include "state/GlobalScripts.h"

namespace ws {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Level {
    HostOptions options;
    Engine engine;
    std::unique_ptr<Screen> screen;

    // draw: the window's GL device on an offscreen surface; nullDevice: the null device instead.
    explicit Level(bool draw, bool nullDevice = false) {
        // Mesa reads its thread count when the first context is made; a caller's choice stands.
        setenv("LP_NUM_THREADS", "2", 0);
        static const bool registered =
            (registerPlatformTypes(Registry::global()), registerGameTypes(Registry::global()), true);
        (void)registered;
        options.headless = true;
        options.mute = true;
        options.dataDir = "/tmp/ws_bench_gameplay";
        installPlatform(engine, options);
        if (draw) {
            screen = std::make_unique<Screen>(engine, options, true);
            engine.addRenderHook([this] { screen->render(); });
        } else if (nullDevice) {
            engine.setService<RenderDevice>(std::shared_ptr<RenderDevice>(createNullRenderDevice()));
        }
        GlobalScripts::CurrLevelIndex = 12;
        Game_Controller_GZ1::Forest = true;
        SceneLoader::get().loadNow("Game_Play_B");
        engine.frame(kFrame);
        GamePlay_UI_Handler_B::instance->OnObjectiveOk();
        // However many frames the benchmark asks for, the level never runs out of time.
        TimerF::timemanager->time = 1e9f;
        // Past the objective's typing and the first physics settling.
        for (int i = 0; i < 120; ++i) engine.frame(kFrame);
    }
};

void Headless(benchmark::State& state) {
    Level level(false);
    for (auto _ : state) level.engine.frame(kFrame);
}
BENCHMARK(Headless)->Name("Gameplay/Headless")->Unit(benchmark::kMillisecond);

void Offscreen(benchmark::State& state) {
    Level level(true);
    for (auto _ : state) {
        level.engine.frame(kFrame);
        glFinish();
    }
}
BENCHMARK(Offscreen)->Name("Gameplay/Offscreen")->Unit(benchmark::kMillisecond)->Iterations(60);

void report(benchmark::State& state, Engine& engine) {
    const Renderer& r = *engine.scene().system<Renderer>();
    state.counters["drawCalls"] = r.drawCalls();
    state.counters["triangles"] = double(r.triangles());
    state.counters["sceneWidth"] = r.sceneWidth();
}

// Only the drawing is timed: the game steps between the measured frames.
void DrawNull(benchmark::State& state) {
    Level level(false, true);
    app().quality.setLevel(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        level.engine.frame(kFrame);
        state.ResumeTiming();
        renderFrame(level.engine.scene(), 1280, 720);
    }
    report(state, level.engine);
    state.SetLabel(app().quality.current().name);
}

void DrawSoftware(benchmark::State& state) {
    Level level(true);
    app().quality.setLevel(int(state.range(0)));
    level.engine.frame(kFrame);
    glFinish();
    for (auto _ : state) {
        level.screen->render();
        glFinish();
    }
    report(state, level.engine);
    state.SetLabel(app().quality.current().name);
}

// One benchmark a level of content/quality.json, lowest first.
void qualityLevels(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < int(QualitySettings::load(contentPath("quality.json")).levels().size()); ++i) b->Arg(i);
}
BENCHMARK(DrawNull)->Name("Draw/Null")->Apply(qualityLevels)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawSoftware)->Name("Draw/Software")->Apply(qualityLevels)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace ws

BENCHMARK_MAIN();
