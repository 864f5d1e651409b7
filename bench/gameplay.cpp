// One frame of the heaviest hunt level (level 12: five lions on the whole ground), forest, while
// the hunt runs: every controller, the physics steps, the animals, the HUD.
//
//   Gameplay/Headless   the game's CPU work per frame, drawing nothing
//   Gameplay/Offscreen  the same frame drawn at 1280 x 720 by Mesa (llvmpipe here), to the end
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include "game_types.h"
#include "hud/GamePlay_UI_Handler_B.h"
#include "level/Game_Controller_GZ1.h"
#include "level/TimerF.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/host/app_main.h"
#include "platform/host/platform_setup.h"
#include "platform/host/screen.h"
#include "platform/scene/scene_loader.h"
#include "state/GlobalScripts.h"

namespace ws {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Level {
    HostOptions options;
    Engine engine;
    std::unique_ptr<Screen> screen;

    explicit Level(bool draw) {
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

}  // namespace
}  // namespace ws

BENCHMARK_MAIN();
