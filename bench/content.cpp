// Generating the content of the gameplay scene: the ground with its meshes, the 27 ground
// materials' textures with the skies and lens cube maps, the 15 animal templates (12 species, three
// of them used twice), the ten rifles and the cartridge, and the sounds. Run once per process in
// the game (the caches in content_library keep the results), so the first, uncached pass is what
// counts: BM_GameplayContentCold. The parts are measured alone below it.
#include <benchmark/benchmark.h>

#include "platform/content/content_library.h"
#include "platform/content/environments.h"
#include "platform/content/textures.h"
#include "platform/core/paths.h"

namespace ws {
namespace {

// Level templates: hunt levels 0-12 (10-12 reuse rhinoceros, hippo, lion) and the mission extras.
const char* const kTemplates[15] = {"stag",       "bear",  "deer",       "elephant", "boar",
                                    "hippo",      "lion",  "rhinoceros", "zebra",    "wolf",
                                    "rhinoceros", "hippo", "lion",       "pig",      "fox"};

void groundAndProps() {
    benchmark::DoNotOptimize(cachedGround("ground/ground.json", 1));
}

void materials() {
    const ContentFile f("ground/materials.json");
    const EnvironmentMaterials m = readEnvironmentMaterials(f.params());
    for (const auto& group : m.groups)
        for (const Json& mat : group)
            benchmark::DoNotOptimize(generateTexture(Params(mat["texture"], ReadContext(f.name))));
    for (int e = 0; e < kEnvironmentCount; ++e) {
        benchmark::DoNotOptimize(generateTexture(Params(m.sky[e]["texture"], ReadContext(f.name))));
        benchmark::DoNotOptimize(generateTexture(Params(m.lens[e], ReadContext(f.name))));
    }
}

void animals() {
    for (const char* s : kTemplates) benchmark::DoNotOptimize(cachedAnimal(s, 1));
}

void rifles() {
    for (int i = 0; i < kRifleCount; ++i) benchmark::DoNotOptimize(cachedRifle(i));
    benchmark::DoNotOptimize(cachedCartridge());
}

void sounds() {
    const Json list = readJsonFile(contentPath("sounds/sounds.json"));
    ReadContext ctx("sounds.json");
    for (const auto& [name, desc] : list.items()) benchmark::DoNotOptimize(loadSound(Json(name), ctx));
    for (int i = 0; i < kRifleCount; ++i)
        benchmark::DoNotOptimize(loadSound(Json{{"gen", "gunshot"}, {"pitch", 1.0f - 0.03f * i}}, ctx));
}

template <void (*Part)()>
void BM_Part(benchmark::State& state) {
    for (auto _ : state) {
        clearContentCache();
        Part();
    }
}

void BM_GameplayContentCold(benchmark::State& state) {
    for (auto _ : state) {
        clearContentCache();
        groundAndProps();
        materials();
        animals();
        rifles();
        sounds();
    }
}

// What a second load of the gameplay scene pays: the models come from the caches.
void BM_GameplayModelsCached(benchmark::State& state) {
    groundAndProps();
    animals();
    rifles();
    for (auto _ : state) {
        groundAndProps();
        animals();
        rifles();
    }
}

BENCHMARK(BM_GameplayContentCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Part<groundAndProps>)->Name("BM_GroundAndProps")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Part<materials>)->Name("BM_GroundMaterialTexturesSkiesLenses")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Part<animals>)->Name("BM_AnimalTemplates15")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Part<rifles>)->Name("BM_Rifles10AndCartridge")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Part<sounds>)->Name("BM_Sounds")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameplayModelsCached)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ws

BENCHMARK_MAIN();
