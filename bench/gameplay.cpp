// One frame of the heaviest hunt level (level 12: five lions on the whole ground), forest, while
// the hunt runs: every controller, the physics steps, the animals, the HUD.
//
//   Gameplay/Headless      the game's CPU work per frame, drawing nothing
//   Gameplay/Animals/N     the headless frame with N lions on the ground: the level's five and
//                          more copies of them, spread over the ground, near and far, seen and not
//   Gameplay/Herd          level 2's deer made a herd of 100 grazing, walking and fleeing over the
//                          real navmesh, and 10 charging lions running at and attacking the hunter
//   Gameplay/Offscreen     the frame of Gameplay/Headless drawn at 1280 x 720 by Mesa (llvmpipe
//                          here), to the end
//   Draw/Null/<level>      one drawn frame at each quality level on the null device: the renderer's
//                          own CPU share (culling, batching, shadow fitting, sorting, submission)
//   Draw/Software/<level>  the same frame drawn to the end by llvmpipe with two threads; its CPU
//                          time is the whole process's, llvmpipe's threads included (steadier than
//                          the wall time on a busy machine)
// The Draw counters: draw calls, triangles and the width of the 3D picture of the frame.
// The animals move on as the level runs (a herd spreads out, lions come in), so Animals and Herd
// time a fixed number of frames of a level made afresh: every repetition and every run times the
// same frames, whatever iteration count the library would have picked.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include "animals/DamageCharacter.h"
#include "fresh_dir.h"
#include "game_types.h"
#include "hud/GamePlay_UI_Handler_B.h"
#include "level/Game_Controller_GZ1.h"
#include "level/LevelsContoller_B.h"
#include "level/TimerF.h"
#include "platform/content/content_library.h"
#include "platform/core/codec.h"
#include "platform/core/engine.h"
#include "platform/core/paths.h"
#include "platform/core/registry.h"
#include "platform/host/app_main.h"
#include "platform/host/platform_setup.h"
#include "platform/host/screen.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_device.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/template.h"
#include "platform/services/app_services.h"
#include "state/GlobalScripts.h"

namespace ws {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Level {
    bench::FreshDir data{"gameplay"};
    HostOptions options;
    Engine engine;
    std::unique_ptr<Screen> screen;

    // draw: the window's GL device on an offscreen surface; nullDevice: the null device instead.
    explicit Level(bool draw, int animals = 0, bool nullDevice = false, int levelIndex = 12) {
        // Mesa reads its thread count when the first context is made; a caller's choice stands.
        setenv("LP_NUM_THREADS", "2", 0);
        static const bool registered =
            (registerPlatformTypes(Registry::global()), registerGameTypes(Registry::global()), true);
        (void)registered;
        options.headless = true;
        options.mute = true;
        options.dataDir = data.str();
        installPlatform(engine, options);
        if (draw) {
            screen = std::make_unique<Screen>(engine, options, true);
            engine.addRenderHook([this] { screen->render(); });
        } else if (nullDevice) {
            engine.setService<RenderDevice>(std::shared_ptr<RenderDevice>(createNullRenderDevice()));
        }
        // A drawing device keeps the only copy of the meshes only it draws, so each drawn level
        // makes its content afresh instead of taking those an earlier level's device emptied.
        if (draw) {
            AssetLibrary::global().clearCache();
            clearContentCache();
        }
        GlobalScripts::CurrLevelIndex = levelIndex;
        Game_Controller_GZ1::Forest = true;
        SceneLoader::get().loadNow("Game_Play_B");
        engine.frame(kFrame);
        addAnimals(animals);
        GamePlay_UI_Handler_B::instance->OnObjectiveOk();
        // However many frames the benchmark asks for, the level never runs out of time.
        TimerF::timemanager->time = 1e9f;
        // Past the objective's typing and the first physics settling.
        for (int i = 0; i < 120; ++i) engine.frame(kFrame);
        // The frames queued so far are drawn before the first timed one.
        if (draw) glFinish();
    }

    // Copies of the level's animal until there are `total`, each dropped on the ground at a
    // random place within 250 m of the middle of the hunting ground (the same places every run).
    void addAnimals(int total) {
        LevelsContoller_B& lc = *LevelsContoller_B::instance;
        const int have = static_cast<int>(lc.Animals.size());
        if (total <= have) return;
        const Template& lion = *lc.TargetsObject.at(size_t(GlobalScripts::CurrLevelIndex));
        vec3 middle(0.0f);
        for (const auto& p : lc.RandomPostions) middle += p->transform().position();
        middle /= static_cast<float>(lc.RandomPostions.size());
        Random r(1234);
        for (int placed = have; placed < total;) {
            const vec3 at = middle + vec3(r.range(-250.0f, 250.0f), 0, r.range(-250.0f, 250.0f));
            auto hit = Physics::raycast(at + vec3(0, 500, 0), vec3(0, -1, 0), 1000.0f);
            if (!hit) continue;
            instantiate(lion, hit->point, glm::angleAxis(glm::radians(r.range(0.0f, 360.0f)), kUp));
            ++placed;
        }
        engine.frame(kFrame);
    }
};

void Headless(benchmark::State& state) {
    Level level(false);
    for (auto _ : state) level.engine.frame(kFrame);
}
BENCHMARK(Headless)->Name("Gameplay/Headless")->Unit(benchmark::kMillisecond);

void Animals(benchmark::State& state) {
    const int animals = static_cast<int>(state.range(0));
    Level level(false, animals);
    for (auto _ : state) level.engine.frame(kFrame);
    // The frame's time shared out over its animals (seconds per animal).
    state.counters["per_animal"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * animals,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(Animals)
    ->Name("Gameplay/Animals")
    ->Arg(5)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

void Herd(benchmark::State& state) {
    Level level(false, 100, false, 2);
    // Ten charging lions in a ring 30 to 40 m about the hunter, who does not die of them.
    SceneObject& hunter = *level.engine.scene().findWithTag("Player");
    hunter.getComponent<DamageCharacter>()->currentHealth = 1e9f;
    const auto lion = loadTemplate("game/lion_aggressive");
    Random r(99);
    for (int placed = 0; placed < 10;) {
        const float a = r.range(0.0f, 6.2831853f), d = r.range(30.0f, 40.0f);
        const vec3 at = hunter.transform().position() + vec3(std::cos(a) * d, 0, std::sin(a) * d);
        auto hit = Physics::raycast(at + vec3(0, 500, 0), vec3(0, -1, 0), 1000.0f);
        if (!hit) continue;
        instantiate(*lion, hit->point, quat(1, 0, 0, 0));
        ++placed;
    }
    // Under way: the herd spread out, the lions on their way in.
    for (int i = 0; i < 60; ++i) level.engine.frame(kFrame);
    for (auto _ : state) level.engine.frame(kFrame);
}
BENCHMARK(Herd)->Name("Gameplay/Herd")->Iterations(1200)->Unit(benchmark::kMillisecond);

// The drawn benchmarks come last. A drawn level leaves a heap of some 110 MB with 60 MB of it free
// in holes (a headless one: 60 MB, 7 free); a headless level made after it lays its objects out
// over those holes and runs the same frames, instruction for instruction, a tenth slower.
// Registered after the headless benchmarks, the drawn ones run after them too.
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
    state.SetLabel(app().quality.current().name);
}

// Only the drawing is timed: the game steps between the measured frames.
void DrawNull(benchmark::State& state) {
    Level level(false, 0, true);
    app().quality.setLevel(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        level.engine.frame(kFrame);
        state.ResumeTiming();
        renderFrame(level.engine.scene(), 1280, 720);
    }
    report(state, level.engine);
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
}

// One benchmark a level of content/quality.json, lowest first.
void qualityLevels(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < int(QualitySettings::load(contentPath("quality.json")).levels().size()); ++i)
        b->Arg(i);
}
BENCHMARK(DrawNull)->Name("Draw/Null")->Apply(qualityLevels)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawSoftware)
    ->Name("Draw/Software")
    ->Apply(qualityLevels)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(20);

}  // namespace
}  // namespace ws

BENCHMARK_MAIN();
