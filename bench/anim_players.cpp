// Cost of a frame of animation: many animated animals, each cross-fading between two gaits that key
// the rotation of twelve bones, evaluated by the anim system; and of many running tweens.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/anim/animation.h"
#include "platform/anim/register_types.h"
#include "platform/anim/tween.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace ws {
namespace {

constexpr int kBones = 12;

// The static's initialiser runs once per process, so the benchmarks can each call this without
// registering the types again in the global registry.
void registerOnce() {
    static bool done = (registerAnimTypes(Registry::global()), true);
    (void)done;
}

// Builds a looping clip whose bones all swing about x between -swing and +swing. The five keys
// alternate in sign and both the first and the last are -swing, so the loop closes without a jump.
std::shared_ptr<AnimationClip> gait(const std::string& name, float swing, float seconds) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = seconds;
    clip->wrapMode = WrapMode::Loop;
    for (int b = 0; b < kBones; ++b) {
        ClipCurve c;
        // The path has to match the Body/BoneN objects that BM_AnimatedAnimals creates under each
        // animal.
        c.path = "Body/Bone" + std::to_string(b);
        c.property = ClipProperty::LocalRotation;
        for (int k = 0; k <= 4; ++k) {
            ClipKey key;
            key.time = seconds * k / 4;
            key.q = quatFromEuler({swing * ((k % 2) ? 1.0f : -1.0f), 0, 0});
            c.keys.push_back(key);
        }
        clip->curves.push_back(std::move(c));
    }
    return clip;
}

void BM_AnimatedAnimals(benchmark::State& st) {
    registerOnce();
    Engine engine;
    installAnim(engine);
    // The scene has to be in place first, because the objects are created through engine.scene().
    engine.switchScene(engine.makeScene("bench"));
    auto walk = gait("Walk", 20, 1.0f), run = gait("Run", 35, 0.6f);
    std::vector<Animation*> anims;
    for (int i = 0; i < st.range(0); ++i) {
        SceneObject& root = engine.scene().createObject("Animal" + std::to_string(i));
        SceneObject& body = engine.scene().createObject("Body", &root.transform());
        for (int b = 0; b < kBones; ++b)
            engine.scene().createObject("Bone" + std::to_string(b), &body.transform());
        auto& a = root.addComponent<Animation>();
        a.addClip(walk);
        a.addClip(run);
        a.play("Walk");
        anims.push_back(&a);
    }
    int frame = 0;
    // Every 20 frames the next third gets a fade: frame 0 takes animals 0, 3, 6, frame 20 takes 1,
    // 4, 7, frame 40 takes 2, 5, 8, then round again. An animal with Run playing at full weight
    // goes back to Walk; otherwise it goes to Run.
    for (auto _ : st) {
        // Keep roughly a third of the animals mid-fade at any time.
        if (frame % 20 == 0)
            for (size_t i = frame / 20 % 3; i < anims.size(); i += 3)
                anims[i]->crossFade(
                    anims[i]->isPlaying("Run") && anims[i]->state("Run")->weight == 1 ? "Walk" : "Run");
        engine.frame(1.0f / 60);
        ++frame;
    }
    // An item is one animal for one frame, which makes the rates for different herd sizes
    // comparable.
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_AnimatedAnimals)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_Tweens(benchmark::State& st) {
    registerOnce();
    Engine engine;
    installAnim(engine);
    engine.switchScene(engine.makeScene("bench"));
    std::vector<SceneObject*> objs;
    for (int i = 0; i < st.range(0); ++i)
        objs.push_back(&engine.scene().createObject("T" + std::to_string(i)));
    int frame = 0;
    for (auto _ : st) {
        // Each object gets a fresh move and look-at every 60 frames, the first of them on frame 0,
        // so starting tweens is part of the measured time.
        if (frame % 60 == 0)
            for (SceneObject* o : objs) {
                // The x target changes from one round to the next (0 at frame 0, 4 at frame 60, 1
                // at frame 120), so the move has somewhere new to go.
                Tween::move(o->transform(), vec3(frame % 7, 1, 2), 1.0f);
                Tween::lookAt(o->transform(), vec3(0, 0, 10), 1.0f);
            }
        engine.frame(1.0f / 60);
        ++frame;
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_Tweens)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ws

BENCHMARK_MAIN();
