// The shot's costs: a bullet's flight from the shot to the strike at 250 m, and one frame with a
// bullet in flight under the bullet camera.
//
//   ./build/release/bench/bench_weapon
#include <benchmark/benchmark.h>

#include "animals/DamageManager.h"
#include "game_types.h"
#include "platform/anim/register_types.h"
#include "platform/audio/register_types.h"
#include "platform/core/engine.h"
#include "platform/core/json.h"
#include "platform/core/registry.h"
#include "platform/host/platform_setup.h"
#include "platform/input/register_types.h"
#include "platform/kit/as_bullet.h"
#include "platform/physics/register_types.h"
#include "platform/render/register_types.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/template.h"
#include "platform/ui/register_types.h"
#include "weapon/Gun.h"

namespace ws {
namespace {

const char* kRange = R"({"objects": [
  {"name": "HUD", "components": [{"type": "GamePlay_UI_Handler_B", "kills": [2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2]}]},
  {"name": "Time", "components": [{"type": "TimeManagerB"}, {"type": "follow"},
     {"type": "bulletDetector", "time": "@Time", "ActionPresets": "@Time:follow"}]},
  {"name": "Aim", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
  {"name": "Player", "components": [{"type": "FPSController", "FPSCamera": "@Player/Cam"}], "children": [
    {"name": "Cam", "position": [0, 1.6, 0], "components": [{"type": "Camera"}, {"type": "camRAy", "simpleAim": "@Aim"}],
     "children": [
       {"name": "FollowCam", "components": [{"type": "Camera", "enabled": false}]},
       {"name": "Rifle", "components": [
         {"type": "Gun", "NormalCamera": "@Player/Cam", "simpleAim": "@Aim", "followCam": "@Player/Cam/FollowCam",
          "time": "@Time", "SemiAuto": true, "FireRate": 0, "InfinityAmmo": true},
         {"type": "Animation", "clip": {"name": "Idle", "length": 1, "wrap": "loop", "curves": []}}]}]}]},
  {"name": "Stag", "position": [0, 1.6, 250], "components": [{"type": "DamageManager", "hp": 1000000}], "children": [
    {"name": "Zone", "tag": "Head", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Hit_Head"}]}]},
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [2000, 1, 2000]}]}
]})";

const char* kBullet = R"({"name": "Bullet", "components": [
    {"type": "AS_Bullet", "enabled": false, "DoHitMethodName": "HittingDetect"},
    {"type": "bulletRayHit"}, {"type": "bulletRayHit1"}, {"type": "bulletRayHit2"}, {"type": "bulletRotate"},
    {"type": "RigidBody", "enabled": false, "useGravity": false}],
  "children": [{"name": "Tip"}, {"name": "Case"}]})";

struct Range {
    Engine engine;
    Range() {
        static const bool registered = [] {
            registerPlatformTypes(Registry::global());
            registerGameTypes(Registry::global());
            return true;
        }();
        (void)registered;
        installScene(engine);
        installRender(engine);
        installPhysics(engine);
        installAnim(engine);
        installAudio(engine, true);
        installInput(engine);
        installUi(engine);
        auto s = engine.makeScene("Range");
        buildSceneFile(*s, parseJson(kRange, "range.json"), "range.json");
        s->prepareSystems();
        engine.switchScene(std::move(s));
        bullet = std::make_shared<Template>();
        bullet->name = "bullet";
        bullet->root = std::make_shared<const Json>(parseJson(kBullet, "bullet.json"));
        gun().Bullets = bullet;
        engine.frame(1.0f / 60);
    }
    Gun& gun() { return *engine.scene().find("Player/Cam/Rifle")->getComponent<Gun>(); }
    std::shared_ptr<Template> bullet;
};

// The flight itself: the physics steps from the shot to the strike (the bullet flies in physics
// steps; the rest of the frame is measured by the two frame benchmarks below).
void BM_BulletFlightTo250m(benchmark::State& state) {
    Range r;
    Scene& scene = r.engine.scene();
    DamageManager& stag = *scene.find("Stag")->getComponent<DamageManager>();
    for (auto _ : state) {
        state.PauseTiming();
        stag.hp = 1000000;  // every shot strikes a living stag, however many the benchmark fires
        SceneObject& b = instantiate(*r.bullet, {0, 1.6f, 0}, quat(1, 0, 0, 0));
        AS_Bullet* flight = b.getComponent<AS_Bullet>();
        flight->setEnabled(true);
        scene.runBegins();
        state.ResumeTiming();
        const float step = r.engine.clock.fixedDeltaTime;
        // The bullet needs well under a second to get there; ten mean it missed.
        for (float flown = 0; flight->hitCount() == 0; flown += step) {
            if (flown > 10) {
                state.SkipWithError("the bullet missed the stag");
                return;
            }
            r.engine.clock.time += step;
            r.engine.clock.deltaTime = step;  // what a physics step reads as its frame time
            scene.runPhysicsStep(step);
        }
        state.PauseTiming();
        r.engine.scene().destroy(b);
        r.engine.clock.timeScale = 1;
        r.engine.clock.fixedDeltaTime = 0.02f;
        r.engine.frame(1.0f / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BulletFlightTo250m)->Unit(benchmark::kMillisecond);

void BM_FrameWithBulletCamera(benchmark::State& state) {
    Range r;
    DamageManager::KilledAnimal = 1;  // one kill to go: every aimed shot takes the bullet camera
    Gun& g = r.gun();
    for (auto _ : state) {
        if (!g.bullet) {
            state.PauseTiming();
            r.engine.frame(1.0f / 60);  // the aiming ray turns the mark green
            g.Shoot();
            state.ResumeTiming();
        }
        r.engine.frame(1.0f / 60);
    }
    DamageManager::KilledAnimal = 0;
}
BENCHMARK(BM_FrameWithBulletCamera)->Unit(benchmark::kMicrosecond);

// The same range with nothing in flight, to tell the shot's share of a frame.
void BM_FrameAtRest(benchmark::State& state) {
    Range r;
    for (auto _ : state) r.engine.frame(1.0f / 60);
}
BENCHMARK(BM_FrameAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ws

BENCHMARK_MAIN();
