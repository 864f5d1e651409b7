/*
 * Checks what the interface draws, mostly by reading the vertices, indices and commands of the 2D
 * draw list instead of a picture. Tests build widgets through the UiTest fixture, call
 * buildDrawList for a screen size and compare positions, colours and covered area with values
 * worked out by hand. Rich text parsing, text layout and sprite making are also called directly.
 * Positions are in pixels with y growing downwards, and at 1280 by 720 one canvas unit is one
 * pixel.
 */
#include <cmath>

#include "platform/core/json.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace ws {
namespace {

// The area the list's triangles cover, in square pixels.
float coveredArea(const DrawList2D& dl) {
    float area = 0;
    for (size_t i = 0; i + 2 < dl.indices.size(); i += 3) {
        const vec2 a = dl.vertices[dl.indices[i]].position, b = dl.vertices[dl.indices[i + 1]].position,
                   c = dl.vertices[dl.indices[i + 2]].position;
        // Half the cross product of two edges, made positive so that the winding does not matter.
        // Overlapping triangles count twice, so an overlap shows up as too much area.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

TEST(RichText, SplitsRunsBySizeAndColour) {
    const Colour white = colours::white;
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // The 20 is the base size handed to the parser, and text outside a size tag keeps it. In the
    // nested case the inner tag ends first, so "b" returns to 20 but stays green. The hex alpha 80
    // is 128, hence 128 / 255.
    const Case cases[] = {
        {"<size=35>42%</size>", {{"42%", 35, white}}},
        {"Kills <color=#ff0000>3</color>/5",
         {{"Kills ", 20, white}, {"3", 20, {1, 0, 0, 1}}, {"/5", 20, white}}},
        {"<color=#00ff0080><size=10>a</size>b</color>",
         {{"a", 10, {0, 1, 0, 128 / 255.0f}}, {"b", 20, {0, 1, 0, 128 / 255.0f}}}},
        // Not well formed: shown as written.
        {"<size=big>x</size> <b>", {{"<size=big>x</size> <b>", 20, white}}},
        {"a < b", {{"a < b", 20, white}}},
    };
    for (const Case& c : cases) {
        const std::vector<TextRun> got = parseRichText(c.text, 20, white);
        ASSERT_EQ(got.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.runs[i].text) << c.text;
            EXPECT_EQ(got[i].size, c.runs[i].size) << c.text;
            EXPECT_NEAR(got[i].colour.a, c.runs[i].colour.a, 1e-6) << c.text;
            EXPECT_EQ(got[i].colour.r, c.runs[i].colour.r) << c.text;
        }
    }
}

TEST_F(UiTest, FilledImageCoversItsShareOfTheRect) {
    SceneObject& o = widget("Bar", vec2(0.5f), vec2(0), vec2(400, 100));  // px 440..840, 310..410
    auto& img = o.addComponent<Image>();
    img.imageType = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        vec4 bounds;  // min x, min y, max x, max y of the vertices
    };
    // Horizontal origin 0 fills from the left and 1 from the right, so a quarter of 400 px is the
    // last 100, from 740 to 840. Vertical origin 0 fills from the bottom, which is the larger y:
    // half of the height is 360 to 410.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.5f, {440, 310, 640, 410}},
        {FillMethod::Horizontal, 1, 0.25f, {740, 310, 840, 410}},
        {FillMethod::Vertical, 0, 0.5f, {440, 360, 840, 410}},
        {FillMethod::Radial360, 2, 0.5f, {640, 310, 840, 410}},  // from the top, clockwise: the right half
        {FillMethod::Radial360, 0, 0.3f, {440, 310, 840, 410}},
    };
    DrawList2D dl;
    for (const Case& c : cases) {
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillAmount = c.amount;
        ui().buildDrawList(dl, 1280, 720);
        // The leeway is 3% of the full rect, 1200 square pixels. An amount of 0.3 should cover
        // about 12000 of the 40000.
        EXPECT_NEAR(coveredArea(dl), 400 * 100 * c.amount, 400 * 100 * 0.03f)
            << static_cast<int>(c.method) << " " << c.amount;
        // Half a turn from the top fills exactly the right half, so its bounds can be checked like
        // those of the straight fills. The 0.3 turn is judged by its area alone.
        if (c.method != FillMethod::Radial360 || c.amount == 0.5f) {
            // The limits start far outside the screen on the wrong sides, so the first vertex
            // replaces both.
            vec2 lo(1e9), hi(-1e9);
            for (const Vertex2D& v : dl.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
            }
            EXPECT_NEAR(lo.x, c.bounds.x, 0.01);
            EXPECT_NEAR(lo.y, c.bounds.y, 0.01);
            EXPECT_NEAR(hi.x, c.bounds.z, 0.01);
            EXPECT_NEAR(hi.y, c.bounds.w, 0.01);
        }
    }
}

TEST_F(UiTest, DrawsDepthFirstInHierarchyOrder) {
    // Panel, its child, then the panel's later sibling: each paints on top of the one before.
    auto colourOf = [](float r) { return Colour(r, 0, 0, 1); };
    SceneObject& panel = widget("Panel", vec2(0.5f), vec2(0), vec2(100, 100));
    panel.addComponent<Image>().colour = colourOf(0.1f);
    SceneObject& other = widget("Other", vec2(0.5f), vec2(0), vec2(100, 100));
    other.addComponent<Image>().colour = colourOf(0.3f);
    // The child is created after Other but has to paint before it. Reds of 0.1, 0.2, 0.3 in the
    // list therefore come from walking the tree, not from the order of creation.
    widget("Child", vec2(0.5f), vec2(0), vec2(50, 50), &panel).addComponent<Image>().colour = colourOf(0.2f);
    SceneObject& hidden = widget("Hidden", vec2(0.5f), vec2(0), vec2(50, 50), &other);
    hidden.addComponent<Image>();
    hidden.setActive(false);

    DrawList2D dl;
    ui().buildDrawList(dl, 1280, 720);
    // Three visible images at four vertices each. The inactive one adds nothing.
    ASSERT_EQ(dl.vertices.size(), 12u);
    for (int q = 0; q < 3; ++q)
        EXPECT_FLOAT_EQ(dl.vertices[q * 4].colour.r, 0.1f * static_cast<float>(q + 1));
    ASSERT_EQ(dl.commands.size(), 1u) << "untextured quads share one command";
}

TEST_F(UiTest, LoadingLabelDrawsGlyphsAtTheTaggedSize) {
    SceneObject& o = widget("Loading", vec2(0.5f), vec2(0), vec2(300, 80));
    auto& label = o.addComponent<Text>();
    label.alignment = TextAnchor::MiddleCenter;
    label.text = "<size=35>42%</size>";
    setScreen(1920, 1080);  // 1.5 pixels per canvas unit: 52.5-pixel glyphs

    DrawList2D dl;
    ui().buildDrawList(dl, 1920, 1080);
    ASSERT_EQ(dl.commands.size(), 1u);
    const DrawCommand2D& cmd = dl.commands[0];
    EXPECT_TRUE(cmd.alphaOnlyTexture);
    ASSERT_NE(cmd.texture, nullptr);
    EXPECT_EQ(cmd.indexCount, 3u * 6u);  // "4", "2", "%"
    const UiRect r = o.getComponent<RectTransform>()->pixelRect();
    float top = 1e9, bottom = -1e9, left = 1e9, right = -1e9;
    for (const Vertex2D& v : dl.vertices) {
        top = std::min(top, v.position.y);
        bottom = std::max(bottom, v.position.y);
        left = std::min(left, v.position.x);
        right = std::max(right, v.position.x);
        EXPECT_TRUE(r.contains(v.position));
    }
    // Digits are about 0.73 of the em high in DejaVu Sans.
    EXPECT_NEAR(bottom - top, 52.5f * 0.73f, 4);
    EXPECT_NEAR((left + right) * 0.5f, r.centre().x, 2) << "centred";
    // The height is checked more loosely than the width, since digits do not fill a line from top
    // to bottom and their middle need not be the line's.
    EXPECT_NEAR((top + bottom) * 0.5f, r.centre().y, 8) << "middle";

    // The glyphs' texels in the atlas carry coverage.
    const Texture& atlas = *cmd.texture;
    const Vertex2D& v0 = dl.vertices[0];
    const Vertex2D& v2 = dl.vertices[2];
    int covered = 0;
    // Vertices 0 and 2 are opposite corners of the first glyph's quad, and each step moves by one
    // texel. This atlas holds one byte of coverage per texel, so the index below has no factor of
    // four.
    for (float u = v0.uv.x; u < v2.uv.x; u += 1.0f / static_cast<float>(atlas.width))
        for (float w = v0.uv.y; w < v2.uv.y; w += 1.0f / static_cast<float>(atlas.height)) {
            const int x = static_cast<int>(u * static_cast<float>(atlas.width)),
                      y = static_cast<int>(w * static_cast<float>(atlas.height));
            covered += atlas.rgba[static_cast<size_t>(y) * atlas.width + x] > 128;
        }
    EXPECT_GT(covered, 100);
}

TEST_F(UiTest, TextWrapsAtWordsAndBestFitShrinks) {
    SceneObject& o = widget("Story", vec2(0.5f), vec2(0), vec2(200, 60));
    auto& t = o.addComponent<Text>();
    t.text = "Hunt the stag before the time runs out";
    t.fontSize = 20;
    const UiRect r = o.getComponent<RectTransform>()->pixelRect();
    // Counts lines by the tops of the glyphs. A glyph starts a new line when its top is more than
    // 10 units below the last counted top. At size 20, the smaller gap between tall and low
    // letters stays within one line.
    auto lines = [&] {
        std::vector<float> tops;
        for (const Text::PlacedGlyph& g : t.layout(r, 1))
            if (tops.empty() || g.min.y > tops.back() + 10) tops.push_back(g.min.y);
        return tops.size();
    };
    EXPECT_GE(lines(), 2u);
    for (const Text::PlacedGlyph& g : t.layout(r, 1)) EXPECT_LE(g.max.x, r.max().x + 0.5f);
    t.wrap = false;
    EXPECT_EQ(lines(), 1u);
    t.wrap = true;
    // Wrapping is turned on again first, so best fit has to shrink the wrapped lines until the
    // lowest glyph is inside the rect's 60 units of height.
    t.bestFit = true;
    t.bestFitMinSize = 6;
    float bottom = 0;
    for (const Text::PlacedGlyph& g : t.layout(r, 1)) bottom = std::max(bottom, g.max.y);
    EXPECT_LE(bottom, r.max().y);
}

// A text painted after another can grow the font atlas, which moves the glyphs the first one took:
// the frame's list comes out as a frame painted with every glyph already in (the first text drawn
// with its glyphs, not with whatever the grown atlas holds at their old places).
TEST_F(UiTest, ATextPaintedBeforeTheFontAtlasGrowsKeepsItsGlyphs) {
    auto text = [&](const char* name, vec2 at, const char* words, int size) {
        auto& t = widget(name, vec2(0.5f), at, vec2(1200, 200)).addComponent<Text>();
        t.text = words;
        t.fontSize = float(size);
    };
    // This text is created first and so painted first. Its glyphs are in the atlas before the
    // large ones force it to grow.
    text("Small", vec2(0, 250), "Hunted", 21);
    // Fifty-two glyphs at a size nothing else draws: more than a fresh atlas's rows can hold.
    text("Large", vec2(0, 0), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 163);
    // The atlas grows while the first list is being built, and the second is built with all the
    // glyphs already in it. Equal lists mean that the first holds no texture coordinates from
    // before the growth.
    DrawList2D first, again;
    ui().buildDrawList(first, 1280, 720);
    ui().buildDrawList(again, 1280, 720);
    // The loop indexes both lists by the first one's size, so unequal sizes must stop the test
    // here.
    ASSERT_EQ(first.vertices.size(), again.vertices.size());
    for (size_t i = 0; i < first.vertices.size(); ++i) {
        EXPECT_EQ(first.vertices[i].uv, again.vertices[i].uv) << "vertex " << i;
        EXPECT_EQ(first.vertices[i].position, again.vertices[i].position) << "vertex " << i;
    }
}

TEST(Sprites, EveryShapeIsAntialiasedAndUnknownOnesAreRefused) {
    for (const char* name : {"circle", "ring", "pause", "play", "home", "restart", "crosshair", "gear",
                             "lock", "star", "arrow", "coin"}) {
        ReadContext ctx("hud.scene.json", "/sprite");
        auto s = makeSprite(Json(name), ctx);
        // This has to be checked before the call to pixels() below, which is the first read and
        // fills them in.
        EXPECT_TRUE(s->texture->rgba.empty()) << name << ": drawn-only pixels are made when first read";
        int opaque = 0, clear = 0, partial = 0;
        // Sorts the alpha values into fully opaque, fully clear and in between. A shape with hard
        // edges would have none in between.
        for (const uint8_t a : s->texture->pixels()) {
            (a == 255 ? opaque : a == 0 ? clear : partial)++;
        }
        EXPECT_GT(opaque, 200) << name;
        EXPECT_GT(clear, 200) << name;
        EXPECT_GT(partial, 50) << name << " has soft edges";
    }
    ReadContext ctx("hud.scene.json", "/objects/3/components/0/sprite");
    auto panel =
        makeSprite(Json::parse(R"({"gen": "rounded", "radius": 16, "border": 3, "fill": 0.25})"), ctx);
    EXPECT_GE(panel->border.x, 32) << "the corners fit in the slices";
    // A key that the generator does not know is refused, and the error's pointer is the context's
    // path with that key added.
    try {
        makeSprite(Json::parse(R"({"gen": "rounded", "radius": 16, "colour": 3})"), ctx);
        ADD_FAILURE();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.pointer(), "/objects/3/components/0/sprite/colour");
    }
    EXPECT_THROW(makeSprite(Json("hexagon"), ctx), ContentError);
}

TEST_F(UiTest, SlicedPanelKeepsItsCornersAtAnySize) {
    SceneObject& o = widget("Panel", vec2(0.5f), vec2(0), vec2(600, 300));
    auto& img = o.addComponent<Image>();
    ReadContext ctx("x", "");
    img.sprite = makeSprite(Json::parse(R"({"gen": "rounded", "radius": 16})"), ctx);
    img.imageType = ImageType::Sliced;
    DrawList2D dl;
    ui().buildDrawList(dl, 1280, 720);
    // Nine slices with four vertices each, 36 in all, as neighbouring slices do not share
    // vertices.
    ASSERT_EQ(dl.vertices.size(), 9u * 4u);
    // The top-left slice is as big on screen as its border, whatever the panel's size.
    const float cornerPx = img.sprite->border.x / img.sprite->pixelsPerUnit;
    // Vertices 0 and 2 are opposite corners of the first slice. Dividing the border's texels by
    // pixelsPerUnit gives canvas units, which are pixels at this screen size.
    EXPECT_NEAR(dl.vertices[2].position.x - dl.vertices[0].position.x, cornerPx, 0.01);
    // The exact area of 180000 shows that the slices leave no gaps and do not overlap.
    EXPECT_NEAR(coveredArea(dl), 600 * 300, 0.5f);
}

}  // namespace
}  // namespace ws
