// Frame cost of the component loop and the cost of building a scene from its file.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/json.h"
#include "platform/core/registry.h"
#include "platform/scene/scene_builder.h"

namespace ws {
namespace {

// The overrides are empty, so the time measured is the engine's own cost of reaching and calling
// them.
struct Idle : Component {
    void onFrame() override {}
    void onLateFrame() override {}
};

void BM_FrameOf10000IdleComponents(benchmark::State& state) {
    Engine engine;
    auto scene = engine.makeScene("Bench");
    for (int i = 0; i < 10000; ++i) scene->createObject("O" + std::to_string(i)).addComponent<Idle>();
    engine.switchScene(std::move(scene));
    // One frame runs before timing, which keeps any first-frame work out of the result.
    engine.frame(1 / 60.f);
    for (auto _ : state) engine.frame(1 / 60.f);
}
BENCHMARK(BM_FrameOf10000IdleComponents)->Unit(benchmark::kMicrosecond);

// Has a number of each kind and an object reference, so the build has to convert values and
// resolve a name. The names given in reflect are the keys used in the JSON below.
struct Marker : Component {
    int value = 0;
    float speed = 0;
    Ref<SceneObject> other;
    static void reflect(TypeBuilder<Marker>& t) {
        t.field("value", &Marker::value).field("speed", &Marker::speed).field("other", &Marker::other);
    }
};

void BM_BuildSceneOf5000Objects(benchmark::State& state) {
    // The library may call this function more than once, and the registry is global, so the type
    // is added only if it is not there yet.
    if (!Registry::global().find("Marker")) Registry::global().add<Marker>("Marker");
    // 50 groups, each with 99 children, make 50 * (1 + 99) = 5000 objects. Every child's reference
    // points at the first group.
    Json roots = Json::array();
    for (int g = 0; g < 50; ++g) {
        Json group = {
            {"name", "G" + std::to_string(g)}, {"position", {g, 0, 0}}, {"children", Json::array()}};
        for (int i = 0; i < 99; ++i)
            group["children"].push_back(
                {{"name", "C" + std::to_string(i)},
                 {"position", {0, i, 0}},
                 {"components", {{{"type", "Marker"}, {"value", i}, {"speed", 1.5}, {"other", "@G0"}}}}});
        roots.push_back(group);
    }
    // Written to text once, outside the loop; parsing it, building the scene and switching to it
    // are all timed.
    const std::string text = Json{{"objects", roots}}.dump();
    Engine engine;
    for (auto _ : state) {
        auto scene = engine.makeScene("Bench");
        buildSceneFile(*scene, parseJson(text, "bench.json"), "bench.json");
        engine.switchScene(std::move(scene));
        benchmark::DoNotOptimize(engine.scene().objectCount());
    }
    state.counters["objects"] = static_cast<double>(engine.scene().objectCount());
}
BENCHMARK(BM_BuildSceneOf5000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ws

BENCHMARK_MAIN();
