// Ray casts and character controllers on a hunting level's ground.
//   bench_physics --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_terrain.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"

namespace ws::bench {
namespace {

struct Level {
    Engine engine;
    TerrainCollider* terrain = nullptr;
    std::vector<CharacterController*> walkers;
    Level() {
        registerOnce();
        installPhysics(engine);
        auto s = engine.makeScene("Bench");
        terrain = &buildTerrainScene(*s);
        Lcg r;
        for (int i = 0; i < 50; ++i) {
            const float x = (r.next() - 0.5f) * 400, z = (r.next() - 0.5f) * 400;
            SceneObject& o = s->createObject("Walker");
            o.transform().setPosition({x, groundAt(*terrain, x, z) + 1.05f, z});
            auto& cc = o.addComponent<CharacterController>();
            cc.radius = 0.4f;
            walkers.push_back(&cc);
        }
        engine.switchScene(std::move(s));
        engine.frame(1.0f / 60.0f);
    }
    PhysicsWorld& world() { return *engine.scene().system<PhysicsWorld>(); }
};

Level& level() {
    static Level l;
    return l;
}

struct Ray {
    vec3 origin, dir;
};

// Eye-height rays in every direction, dipping slightly, as a hunter scans the ground.
std::vector<Ray> rays(float height) {
    Level& l = level();
    Lcg r;
    std::vector<Ray> out;
    for (int i = 0; i < 1024; ++i) {
        const float x = (r.next() - 0.5f) * 500, z = (r.next() - 0.5f) * 500, a = r.next() * 6.2831853f;
        out.push_back({{x, groundAt(*l.terrain, x, z) + height, z},
                       glm::normalize(vec3(std::sin(a), -0.03f, std::cos(a)))});
    }
    return out;
}

void raycast(benchmark::State& state, float length, float height) {
    const std::vector<Ray> rs = rays(height);
    PhysicsWorld& w = level().world();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = rs[i++ & 1023];
        auto h = w.raycast(r.origin, r.dir, length);
        hits += h.has_value();
        benchmark::DoNotOptimize(h);
    }
    state.counters["hit%"] = 100.0 * double(hits) / double(std::max<size_t>(i, 1));
}

void BM_Raycast300m(benchmark::State& state) {
    raycast(state, 300, 1.7f);
}
void BM_Raycast1m(benchmark::State& state) {
    raycast(state, 1, 1.0f);
}
BENCHMARK(BM_Raycast300m);
BENCHMARK(BM_Raycast1m);

// One physics step of 50 walking animals: each moves once, then the world steps.
void BM_CharacterControllers50Step(benchmark::State& state) {
    Level& l = level();
    const float dt = 0.02f;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < l.walkers.size(); ++i) {
            const float a = float(i) * 0.7f + float(frame / 200) * 1.3f;  // a new heading every 4 s
            l.walkers[i]->move(vec3(std::sin(a) * 3 * dt, -9.81f * dt * dt * 10, std::cos(a) * 3 * dt));
        }
        l.world().physicsStep(dt);
    }
}
BENCHMARK(BM_CharacterControllers50Step)->Unit(benchmark::kMicrosecond);

// The same step with nobody moving: what the level's thousands of still colliders cost by
// just being there.
void BM_StepStillLevel(benchmark::State& state) {
    Level& l = level();
    for (auto _ : state) l.world().physicsStep(0.02f);
}
BENCHMARK(BM_StepStillLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ws::bench

BENCHMARK_MAIN();
