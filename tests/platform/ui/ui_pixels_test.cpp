// Widgets as the player sees them: drawn by the real renderer offscreen and read back.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/register_types.h"
#include "platform/render/draw_list_2d.h"
#include "platform/render/gl_surface.h"
#include "platform/render/register_types.h"
#include "platform/render/render_device.h"
#include "platform/render/renderer.h"
#include "platform/ui/register_types.h"
#include "platform/ui/ui_system.h"
#include "support/test_scene.h"

namespace ws::test {
namespace {

constexpr int kW = 320, kH = 180;  // a quarter of the 1280x720 reference

// Canvas positions count up from the bottom-left corner, pixel rows down from the top. At a scale
// of 180 / 720 = 0.25, the bar's y of 400..560 units becomes 100..140 pixels above the bottom, so
// rows 40..80. The label's 80..280 becomes 20..70, so rows 110..160.
const char* kScreen = R"({"objects": [
  {"name": "Camera", "components": [{"type": "Camera", "clearMode": "colour", "backgroundColour": "#000000"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"},
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
   "children": [
    {"name": "Bar", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [160, 400], "sizeDelta": [960, 160]},
      {"type": "Image", "colour": "#ff0000", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.5}]},
    {"name": "Label", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [160, 80], "sizeDelta": [480, 200]},
      {"type": "Text", "text": "<size=120>88</size>", "colour": "#ffffff", "alignment": "MiddleCenter"}]}
  ]}]})";

// Four bytes per pixel, rows kW pixels wide with row 0 at the top. Nothing checks bounds, so x and
// y must stay within kW by kH. The colour thresholds leave room for blending, and red demands low
// green so that white text never counts as red.
struct Pixels {
    std::vector<uint8_t> rgba;
    bool red(int x, int y) const { return at(x, y, 0) > 200 && at(x, y, 1) < 60; }
    bool white(int x, int y) const { return at(x, y, 0) > 200 && at(x, y, 1) > 200 && at(x, y, 2) > 200; }
    int at(int x, int y, int c) const { return rgba[(static_cast<size_t>(y) * kW + x) * 4 + c]; }
};

TEST(WidgetPixels, HalfFilledBarAndTextLandInTheirRects) {
    static const bool registered = [] {
        registerRenderTypes(Registry::global());
        registerInputTypes(Registry::global());
        registerUiTypes(Registry::global());
        return true;
    }();
    (void)registered;
    GlSurfaceDef def;
    def.offscreen = true;
    def.width = kW;
    def.height = kH;
    def.vsync = false;
    auto surface = createGlSurface(def);
    auto device = createGlRenderDevice(surface->gles());
    // Declared before the scene because the renderer is handed its address: locals are destroyed
    // in reverse order, so the list outlives the scene.
    DrawList2D overlay;
    TestScene t(kScreen, [](Engine& e) {
        installInput(e);
        installRender(e);
        installUi(e);
    });
    // The size has to be known before the step and the draw list, since the canvas scale follows
    // from it.
    t.engine.service<Input>()->setScreenSize(kW, kH);
    t.step();
    t.scene().system<UiSystem>()->buildDrawList(overlay, kW, kH);
    Renderer& r = *t.scene().system<Renderer>();
    r.setOverlay(&overlay);
    r.render(*device, kW, kH);
    Pixels p;
    // Fatal on failure, because the checks below index straight into the buffer.
    ASSERT_TRUE(device->readPixels(kW, kH, p.rgba));

    // The bar's rect is x 40..280, y 40..80 (top-down); half of it, from the left, is filled.
    EXPECT_TRUE(p.red(60, 60));
    // The fill ends at x = 40 + 240 * 0.5 = 160; sampling five pixels to either side keeps a
    // softened edge from deciding the result.
    EXPECT_TRUE(p.red(155, 60));
    EXPECT_FALSE(p.red(165, 60)) << "the unfilled half stays empty";
    EXPECT_FALSE(p.red(275, 60));
    EXPECT_FALSE(p.red(60, 90)) << "nothing below the bar";

    // The label's rect is x 40..160, y 110..160: every lit text pixel is inside it, and there are many.
    int inside = 0, outside = 0;
    // Scans the whole image, so text drawn outside its rect is counted wherever it lands.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (p.white(x, y)) (x >= 40 && x < 160 && y >= 110 && y < 160 ? inside : outside)++;
    EXPECT_GT(inside, 100) << "a size-120 number at quarter scale covers a good part of its rect";
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace ws::test
