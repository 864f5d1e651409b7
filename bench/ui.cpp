// The cost of the widget layer each frame: building the draw list of a busy gameplay screen, and
// one pointer hit test on it.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/json.h"
#include "platform/core/registry.h"
#include "platform/input/input.h"
#include "platform/input/register_types.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/register_types.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace ws;

// 12 panels, each a 9-sliced background with 4 icons (one radially filled) and 2 labels: 72 widgets.
struct Hud {
    Engine engine;
    Hud() {
        // Each benchmark function builds its own Hud, and the library may call a function several
        // times while it settles the iteration count. The static makes the types go into the
        // global registry once per process.
        static const bool registered = (registerUiTypes(Registry::global()), true);
        (void)registered;
        installInput(engine);
        installUi(engine);
        engine.switchScene(engine.makeScene("hud"));
        Scene& s = engine.scene();
        SceneObject& root = s.createObject("Canvas");
        root.addComponent<Canvas>();
        ReadContext ctx("bench", "");
        auto panelSprite =
            makeSprite(Json::parse(R"({"gen": "rounded", "radius": 12, "border": 2, "fill": 0.4})"), ctx);
        // Both sprites are made once and shared: one by the 12 backgrounds, the other by all 48
        // icons.
        auto icon = makeSprite(Json("coin"), ctx);
        // Each pass adds one background, four icons and two labels, so the twelve passes make 84
        // drawn widgets under the one canvas.
        for (int p = 0; p < 12; ++p) {
            SceneObject& panel = s.createObject("Panel", &root.transform());
            // Four columns by three rows, using integer division for the row: p = 6 gives column
            // 2, row 1, so the anchor is (0.625, 0.493).
            panel.addComponent<RectTransform>().anchorAt({(p % 4) / 4.0f + 0.125f, (p / 4) / 3.0f + 0.16f},
                                                         vec2(0), {280, 200});
            auto& bg = panel.addComponent<Image>();
            bg.sprite = panelSprite;
            bg.imageType = ImageType::Sliced;
            for (int i = 0; i < 4; ++i) {
                SceneObject& o = s.createObject("Icon", &panel.transform());
                o.addComponent<RectTransform>().anchorAt({0.2f + 0.2f * i, 0.7f}, vec2(0), {40, 40});
                auto& img = o.addComponent<Image>();
                img.sprite = icon;
                if (i == 0) {
                    img.imageType = ImageType::Filled;
                    img.fillMethod = FillMethod::Radial360;
                    img.fillAmount = 0.6f;
                }
            }
            for (int t = 0; t < 2; ++t) {
                SceneObject& o = s.createObject("Label", &panel.transform());
                // The two labels sit at 0.35 and 0.15 of the panel's height, below the icon row at
                // 0.7.
                o.addComponent<RectTransform>().anchorAt({0.5f, 0.35f - 0.2f * t}, vec2(0), {260, 36});
                auto& text = o.addComponent<Text>();
                // Both strings carry markup, a size tag in the first and a colour tag in the
                // second, so rich text is part of what is measured.
                text.text = t ? "Kills <color=#ffcc00>3</color> / 5" : "<size=28>Level 12</size> complete";
                text.fontSize = 22;
                text.alignment = TextAnchor::MiddleCenter;
            }
        }
    }
};

void BM_BuildHudDrawList(benchmark::State& state) {
    Hud hud;
    UiSystem& ui = *hud.engine.scene().system<UiSystem>();
    DrawList2D list;
    ui.buildDrawList(list, 1920, 1080);  // glyphs rasterised once, as after the first frame
    for (auto _ : state) {
        ui.buildDrawList(list, 1920, 1080);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    // Read after the loop, so the counters describe the list as the last build left it, not a
    // total over the iterations.
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
    state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_BuildHudDrawList)->Unit(benchmark::kMicrosecond);

void BM_RaycastHud(benchmark::State& state) {
    Hud hud;
    UiSystem& ui = *hud.engine.scene().system<UiSystem>();
    // Unlike buildDrawList, raycast is given no screen size. Setting 1920 x 1080 here makes the
    // tested point, (960, 540), the centre of the screen.
    hud.engine.service<Input>()->setScreenSize(1920, 1080);
    for (auto _ : state) benchmark::DoNotOptimize(ui.raycast({960, 540}));
}
BENCHMARK(BM_RaycastHud)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
