#include "platform/ui/rect_transform.h"
#include "platform/ui/shrink_to_fit.h"

#include "ui_fixture.h"

namespace ws {
namespace {

void expectRect(const UiRect& r, vec4 expected, const std::string& what) {
    EXPECT_NEAR(r.min.x, expected.x, 0.01) << what;
    EXPECT_NEAR(r.min.y, expected.y, 0.01) << what;
    EXPECT_NEAR(r.size.x, expected.z, 0.01) << what;
    EXPECT_NEAR(r.size.y, expected.w, 0.01) << what;
}

TEST_F(UiTest, AnchoredRectsScaleWithTheWindowHeight) {
    // Top-right corner, 20 in from both edges; a bar stretched along the bottom with a child
    // centred in it; a panel at half scale about its centre with a child filling it.
    SceneObject& pause = widget("Pause", vec2(1, 1), vec2(-20, -20), vec2(80, 60));
    SceneObject& bar = widget("Bar", vec2(0), vec2(0), vec2(0));
    auto* barRect = bar.getComponent<RectTransform>();
    barRect->anchorMin = vec2(0, 0);
    barRect->anchorMax = vec2(1, 0);
    barRect->pivot = vec2(0.5f, 0);
    barRect->anchoredPosition = vec2(0, 10);
    barRect->sizeDelta = vec2(-40, 50);
    SceneObject& label = widget("Label", vec2(0.5f), vec2(0), vec2(100, 30), &bar);
    SceneObject& panel = widget("Panel", vec2(0.5f), vec2(0), vec2(400, 200));
    panel.transform().setLocalScale(vec3(0.5f, 0.5f, 1));
    SceneObject& fill = widget("Fill", vec2(0.5f), vec2(0), vec2(0), &panel);
    fill.getComponent<RectTransform>()->stretch(0);

    struct Case {
        int w, h;
        vec2 canvasSize;
        vec4 pausePx, barPx, labelPx, fillPx;  // x, y, width, height in window pixels
    };
    const Case cases[] = {
        {1280,
         720,
         {1280, 720},
         {1180, 20, 80, 60},
         {20, 660, 1240, 50},
         {590, 670, 100, 30},
         {540, 310, 200, 100}},
        {1920,
         1080,
         {1280, 720},
         {1770, 30, 120, 90},
         {30, 990, 1860, 75},
         {885, 1005, 150, 45},
         {810, 465, 300, 150}},
        // A wider phone keeps the designed height and gains width between the anchored edges.
        {2340,
         1080,
         {1560, 720},
         {2190, 30, 120, 90},
         {30, 990, 2280, 75},
         {1095, 1005, 150, 45},
         {1020, 465, 300, 150}},
    };
    for (const Case& c : cases) {
        setScreen(c.w, c.h);
        const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_NEAR(canvas->size().x, c.canvasSize.x, 0.01) << at;
        EXPECT_NEAR(canvas->size().y, c.canvasSize.y, 0.01) << at;
        expectRect(pause.getComponent<RectTransform>()->pixelRect(), c.pausePx, "pause " + at);
        expectRect(barRect->pixelRect(), c.barPx, "bar " + at);
        expectRect(label.getComponent<RectTransform>()->pixelRect(), c.labelPx, "label " + at);
        expectRect(fill.getComponent<RectTransform>()->pixelRect(), c.fillPx, "scaled panel's child " + at);
    }
}

TEST_F(UiTest, HalfMatchBlendsWidthAndHeight) {
    canvas->matchWidthOrHeight = 0.5f;
    setScreen(2560, 720);  // twice as wide, as tall: scale sqrt(2 * 1)
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2.0f), 1e-5);
}

// Fitted to its width, a height-matched canvas keeps its designed scale on wide screens and shrinks
// on narrow ones until the reference width fits.
TEST_F(UiTest, FitWidthShrinksANarrowWindowsCanvasUntilItsWidthFits) {
    canvas->fitWidth = true;
    const struct {
        int w, h;
        float scale;
    } cases[] = {{2560, 720, 1.0f}, {1280, 720, 1.0f}, {1024, 768, 0.8f}, {720, 1280, 0.5625f}};
    for (const auto& c : cases) {
        setScreen(c.w, c.h);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5) << c.w << "x" << c.h;
        EXPECT_LE(canvas->size().x * canvas->scaleFactor(), float(c.w) + 0.01f);
    }
}

// A card wider than an upright window's canvas shrinks about its pivot until it fits with its
// margin; on a landscape screen it keeps its size.
TEST_F(UiTest, ShrinkToFitNarrowsAWideCardToItsParent) {
    canvas->matchWidthOrHeight = 0.5f;
    SceneObject& card = widget("Card", vec2(0.5f, 1), vec2(0, -70), vec2(920, 100));
    card.addComponent<ShrinkToFit>().margin = 12;
    setScreen(720, 1280);  // a canvas of 720 x 1280 units
    step();
    EXPECT_NEAR(card.transform().localScale().x, (720.0f - 24) / 920, 1e-4);
    const UiRect r = card.getComponent<RectTransform>()->pixelRect();
    EXPECT_NEAR(r.min.x, 12, 0.5);
    EXPECT_NEAR(r.max().x, 708, 0.5);
    setScreen(1280, 720);
    step();
    EXPECT_FLOAT_EQ(card.transform().localScale().x, 1.0f);
}

}  // namespace
}  // namespace ws
