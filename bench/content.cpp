// Generating the content of the gameplay scene, through the loaders a scene load uses: the ground
// template (ground, props, height field, the object tree and its check build), the 27 ground
// materials with the skies and lens cube maps, the 15 animal templates (12 species, three of them
// used twice by the levels), the ten rifles and the cartridge, and the sounds. The game does this
// once per process (the caches keep the results), so the first, uncached pass is what counts:
// BM_GameplayContentCold. The parts are measured alone below it, and BM_ResidentMemory reports
// what a process holds once the ground, 15 animals and 10 rifles are in a scene.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/anim/register_types.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/register_types.h"
#include "platform/content/content_library.h"
#include "platform/content/environments.h"
#include "platform/content/register_types.h"
#include "platform/core/engine.h"
#include "platform/core/paths.h"
#include "platform/core/registry.h"
#include "platform/nav/register_types.h"
#include "platform/physics/register_types.h"
#include "platform/render/material.h"
#include "platform/render/register_types.h"
#include "platform/render/texture.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/template.h"
#include "platform/ui/register_types.h"

namespace ws {
namespace {

// Level templates: hunt levels 0-12 (10-12 reuse rhinoceros, hippo, lion) and the mission extras.
const char* const kAnimals[15] = {"stag",       "bear",  "deer",       "elephant", "boar",
                                  "hippo",      "lion",  "rhinoceros", "zebra",    "wolf",
                                  "rhinoceros", "hippo", "lion",       "pig",      "fox"};

// One engine for the program, with the loaders a scene load uses (no window, no sound device).
Engine& engine() {
    static Engine* e = [] {
        Registry& r = Registry::global();
        registerPhysicsTypes(r);
        registerAnimTypes(r);
        registerAudioTypes(r);
        registerRenderTypes(r);
        registerUiTypes(r);
        registerContentTypes(r);
        registerNavTypes(r);  // the ground carries the navmesh's bounds
        auto* en = new Engine();
        installScene(*en);
        installPhysics(*en);
        installAnim(*en);
        installAudio(*en, true);
        installRender(*en);
        installContent(*en);
        en->switchScene(en->makeScene("Bench"));
        return en;
    }();
    return *e;
}

void coldStart() {
    clearContentCache();
    AssetLibrary::global().clearCache();
}

void ground() {
    benchmark::DoNotOptimize(loadTemplate("ground"));
}

void materials() {
    ReadContext ctx("bench");
    AssetLibrary& lib = AssetLibrary::global();
    for (int e = 0; e < kEnvironmentCount; ++e) {
        const auto env = static_cast<Environment>(e);
        for (int g = 0; g < kGroundGroupCount; ++g)
            benchmark::DoNotOptimize(
                lib.load<Material>(Json(groundMaterialName(static_cast<GroundGroup>(g), env)), ctx));
        benchmark::DoNotOptimize(lib.load<Material>(Json(skyMaterialName(env)), ctx));
        benchmark::DoNotOptimize(lib.load<Material>(Json(waterMaterialName(env)), ctx));
        benchmark::DoNotOptimize(lib.load<Texture>(Json(lensTextureName(env)), ctx));
    }
}

void animals() {
    for (const char* s : kAnimals) benchmark::DoNotOptimize(loadTemplate(std::string("animals/") + s));
}

void rifles() {
    for (int i = 0; i < kRifleCount; ++i)
        benchmark::DoNotOptimize(loadTemplate("rifles/rifle" + std::to_string(i)));
    benchmark::DoNotOptimize(loadTemplate("bullet"));
    benchmark::DoNotOptimize(loadTemplate("case"));
}

void sounds() {
    ReadContext ctx("bench");
    const Json list = readJsonFile(contentPath("sounds/sounds.json"));
    for (const auto& [name, desc] : list.items())
        benchmark::DoNotOptimize(
            AssetLibrary::global().load<AudioClip>(Json{{"gen", "sound"}, {"name", name}}, ctx));
    for (int i = 0; i < kRifleCount; ++i)
        benchmark::DoNotOptimize(
            AssetLibrary::global().load<AudioClip>(Json{{"gen", "gunshot"}, {"rifle", i}}, ctx));
}

template <void (*Part)()>
void BM_Part(benchmark::State& state) {
    engine();
    for (auto _ : state) {
        state.PauseTiming();
        coldStart();
        state.ResumeTiming();
        Part();
    }
}

void BM_GameplayContentCold(benchmark::State& state) {
    engine();
    for (auto _ : state) {
        state.PauseTiming();
        coldStart();
        state.ResumeTiming();
        ground();
        materials();
        animals();
        rifles();
        sounds();
    }
}

double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // kB
    return 0;
}

// Resident memory with the ground, 15 animals and 10 rifles copied into a scene, their meshes,
// textures and clips loaded (CPU copies; a window adds the GPU's).
void BM_ResidentMemory(benchmark::State& state) {
    engine();
    for (auto _ : state) {
        instantiate(*loadTemplate("ground"));
        for (const char* s : kAnimals) instantiate(*loadTemplate(std::string("animals/") + s));
        for (int i = 0; i < kRifleCount; ++i) instantiate(*loadTemplate("rifles/rifle" + std::to_string(i)));
        materials();
        sounds();
    }
    state.counters["resident_MB"] = residentMegabytes();
}

// Three loads a repetition: one load's generators share the cores with whatever else runs.
BENCHMARK(BM_GameplayContentCold)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Part<ground>)->Name("BM_GroundTemplate")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Part<materials>)->Name("BM_GroundMaterialsSkiesLenses")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Part<animals>)->Name("BM_AnimalTemplates15")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Part<rifles>)->Name("BM_RifleTemplates10AndCartridge")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Part<sounds>)->Name("BM_Sounds")->Unit(benchmark::kMillisecond);
// One measurement of a process's memory: a second load in the same process finds everything cached
// and its scene keeps the first one's objects, so it runs once whatever --benchmark_repetitions says.
BENCHMARK(BM_ResidentMemory)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ws

BENCHMARK_MAIN();
