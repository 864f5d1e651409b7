// A screen written as a scene file, the way the game's menus are.
#include "support/test_scene.h"

#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "ui_fixture.h"

namespace ws {
namespace {

TEST_F(UiTest, ScreenFromASceneFileRunsItsBindings) {
    // UiTest registered the types; this test runs on a scene of its own.
    test::TestScene t(R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Play", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                 "anchoredPosition": [100, 100], "sizeDelta": [200, 80]},
                {"type": "Image", "sprite": {"gen": "rounded", "radius": 10}, "imageType": "Sliced"},
                {"type": "Button", "onClick": [{"target": "@Menu:Probe", "op": "Hit"}]}]},
            {"name": "Quality", "components": [
                {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [400, 40]},
                {"type": "Image"},
                {"type": "Slider", "maxValue": 5, "wholeNumbers": true, "value": 1,
                 "onValueChanged": [{"target": "@Menu:Probe", "op": "Take"}]}]}]},
        {"name": "Menu", "components": [{"type": "Probe"}]}]})",
                      [](Engine& e) {
                          installInput(e);
                          installUi(e);
                      });
    Input& in = *t.engine.service<Input>();
    in.setScreenSize(1280, 720);
    auto tap = [&](vec2 at) {
        in.pointer({0, PointerPhase::Down, at});
        t.step();
        in.pointer({0, PointerPhase::Up, at});
        t.step();
    };
    Probe& menu = t.get<Probe>("Menu");
    tap({150, 580});  // the button spans x 100..300, y 540..620 in pixels
    EXPECT_EQ(menu.hits, 1);
    tap({840, 360});  // the right end of the quality slider
    EXPECT_EQ(menu.values, std::vector<float>{5});
    EXPECT_FLOAT_EQ(t.get<Slider>("Canvas/Quality").value(), 5);
}

}  // namespace
}  // namespace ws
