// Navmesh build and crowd update on a hunting level's ground.
//
//   BM_NavMeshBuild           the benchmark ground (bench_terrain.h)
//   BM_NavMeshBuildRealGround the gameplay scene's own ground, as level 12 in the forest loads it,
//                             with how closely the navmesh follows the height field
//   BM_Crowd100Update         100 animals walking across the benchmark ground, from a fresh start
//                             each repetition
//
//   bench_nav --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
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

// How closely the navmesh, which is what agents stand on, follows the height field inside the
// cliff ring: points on a 2 m grid within 250 m of the centre, each taken to the navmesh straight
// above or below it. Counters: the share of points with navmesh over them and, of those not on a
// rock or roof (more than a metre over the ground), the mean, 99th percentile and worst height
// error in centimetres.
void reportGroundFit(benchmark::State& state, Scene& scene, const NavWorld& w) {
    const TerrainCollider* t = nullptr;
    for (SceneObject* o : scene.allObjects())
        if (auto* c = o->getComponent<TerrainCollider>()) t = c;
    if (!t) return;
    const vec3 origin = t->transform().position();
    std::vector<float> errors;
    int points = 0;
    double signedSum = 0;
    for (float z = -250; z <= 250; z += 2)
        for (float x = -250; x <= 250; x += 2) {
            if (x * x + z * z > 250 * 250) continue;
            ++points;
            const vec3 p(x, origin.y + t->heightAt(x - origin.x, z - origin.z), z);
            const auto n = w.nearestPoint(p, {0.05f, 3.0f, 0.05f});
            if (!n || std::abs(n->x - x) > 0.01f || std::abs(n->z - z) > 0.01f) continue;
            if (n->y - p.y > 1.0f) continue;
            errors.push_back(std::abs(n->y - p.y) * 100);
            signedSum += (n->y - p.y) * 100;
        }
    if (errors.empty()) return;
    std::sort(errors.begin(), errors.end());
    double sum = 0;
    for (float e : errors) sum += e;
    state.counters["walkable%"] = 100.0 * double(errors.size()) / double(points);
    state.counters["errMeanCm"] = sum / double(errors.size());
    state.counters["errP99Cm"] = errors[errors.size() * 99 / 100];
    state.counters["errMaxCm"] = errors.back();
    state.counters["biasCm"] = signedSum / double(errors.size());
}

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
    reportGroundFit(state, engine.scene(), w);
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
