// Navmesh build and crowd update on a hunting level's ground.
//
//   BM_NavMeshBuild           the benchmark ground (bench_terrain.h)
//   BM_NavMeshBuildRealGround the gameplay scene's own ground, as level 12 in the forest loads it
//   BM_Crowd100Update         100 animals walking across the benchmark ground, from a fresh start
//                             each repetition
//
//   bench_nav --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_terrain.h"
#include "fresh_dir.h"
#include "game_types.h"
#include "level/Game_Controller_GZ1.h"
#include "platform/host/app_main.h"
#include "platform/host/platform_setup.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_world.h"
#include "platform/scene/scene_loader.h"
#include "state/GlobalScripts.h"

namespace ws::bench {
namespace {

// Everything the gameplay scene needs, which includes what the benchmark ground needs.
void registerAll() {
    static const bool registered =
        (registerPlatformTypes(Registry::global()), registerGameTypes(Registry::global()), true);
    (void)registered;
}

struct Level {
    Engine engine;
    TerrainCollider* terrain = nullptr;
    std::vector<NavAgent*> agents;
    Level() {
        registerAll();
        installNav(engine);
        auto s = engine.makeScene("Bench");
        terrain = &buildTerrainScene(*s);
        Lcg r;
        for (int i = 0; i < 100; ++i) {
            const float x = (r.next() - 0.5f) * 400, z = (r.next() - 0.5f) * 400;
            SceneObject& o = s->createObject("Animal");
            o.transform().setPosition({x, groundAt(*terrain, x, z), z});
            agents.push_back(&o.addComponent<NavAgent>());
        }
        s->prepareSystems();  // the navmesh, as the loader's worker thread builds it
        engine.switchScene(std::move(s));
        for (size_t i = 0; i < agents.size(); ++i) {
            const vec3 p = agents[i]->transform().position();
            agents[i]->setDestination({-p.x * 0.6f, 0, -p.z * 0.6f});  // across the map
        }
        world().lateFrame(1.0f / 60.0f);
    }
    NavWorld& world() { return *engine.scene().system<NavWorld>(); }
};

Level& level() {
    static Level l;
    return l;
}

// The whole build on two worker threads, as on a two-core phone.
void BM_NavMeshBuild(benchmark::State& state) {
    NavWorld& w = level().world();
    w.settings.threads = 2;
    for (auto _ : state) benchmark::DoNotOptimize(w.build());
    state.counters["tiles"] = w.tileCount();
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_NavMeshBuildRealGround(benchmark::State& state) {
    const FreshDir data("nav");
    HostOptions options;
    options.headless = true;
    options.mute = true;
    options.dataDir = data.str();
    Engine engine;
    registerAll();
    installPlatform(engine, options);
    GlobalScripts::CurrLevelIndex = 12;
    Game_Controller_GZ1::Forest = true;
    SceneLoader::get().loadNow("Game_Play_B");
    NavWorld& w = *engine.scene().system<NavWorld>();
    w.settings.threads = 2;
    w.settings.cacheDir.clear();  // the build itself, not the cache the load just wrote
    for (auto _ : state) benchmark::DoNotOptimize(w.build());
    state.counters["tiles"] = w.tileCount();
}
BENCHMARK(BM_NavMeshBuildRealGround)->Unit(benchmark::kMillisecond)->Iterations(5);

// One crowd update of 100 walking animals, averaged over their first 2,000 frames (33 s): every
// repetition starts them afresh, so repetitions measure the same walk.
void BM_Crowd100Update(benchmark::State& state) {
    Level l;
    NavWorld& w = l.world();
    for (auto _ : state) w.lateFrame(1.0f / 60.0f);
    int moving = 0, onMesh = 0;
    for (NavAgent* a : l.agents) {
        moving += glm::length(a->velocity()) > 0.5f;
        onMesh += a->isOnNavMesh();
    }
    state.counters["moving"] = moving;
    state.counters["onMesh"] = onMesh;
}
BENCHMARK(BM_Crowd100Update)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
}  // namespace ws::bench

BENCHMARK_MAIN();
