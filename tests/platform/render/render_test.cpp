#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/render/camera.h"
#include "platform/render/draw_list_2d.h"
#include "platform/render/image_effects.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "render_fixture.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace ws::test {
namespace {

const Rgb kSky{51, 102, 204};  // #3366cc
const Rgb kRed{255, 0, 0};

// A camera at the origin looking along +Z under a plain sky, plus `objects` (JSON object nodes).
std::string sceneWith(const std::string& objects, const std::string& cameraExtra = "",
                      const std::string& settings = "") {
    return R"({"objects": [
        {"name": "Settings", "components": [{"type": "RenderSettings", "skybox":
            {"shader": "sky", "colour": "#3366cc", "horizonColour": "#3366cc", "groundColour": "#3366cc"})" +
           settings + R"(}]},
        {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60)" +
           cameraExtra + R"(}]})" + (objects.empty() ? "" : ",\n" + objects) + "]}";
}

std::string box(const std::string& name, const std::string& position, const std::string& colour,
                float size = 2, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "position": )" + position +
           R"(, "components": [{"type": "MeshRenderer",
        "mesh": {"gen": "box", "size": [)" +
           std::to_string(size) + "," + std::to_string(size) + "," + std::to_string(size) +
           R"(]}, "materials": [{"shader": "unlit", "colour": ")" + colour + "\"}]" + extra + "}]}";
}

bool isRed(Rgb c) {
    return c.r > 200 && c.g < 40 && c.b < 40;
}

// The same picture on desktop GL and on GLES 3.0.
class BothContexts : public ::testing::TestWithParam<bool> {};

TEST_P(BothContexts, ObjectInTheCentreShowsOverTheSky) {
    RenderedScene s(sceneWith(box("Target", "[0, 0, 10]", "#ff0000")), true, GetParam());
    s.draw();
    EXPECT_TRUE(near(s.centre(), kRed));
    EXPECT_TRUE(near(s.at(2, 2), kSky));
    EXPECT_TRUE(near(s.at(RenderedScene::kWidth - 3, RenderedScene::kHeight - 3), kSky));
}

INSTANTIATE_TEST_SUITE_P(Render, BothContexts, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gles3" : "Gl33"; });

// A picture drawn smaller than the window is filtered up onto it. On a software renderer the
// desktop context does that on the CPU and GLES 3.0 by a GL blit: the same window either way, the
// right way up and with red and blue in their places.
TEST(Render, SmallerPictureFillsTheWindowAlikeOnBothContexts) {
    std::vector<Rgb> windows[2];
    for (const bool gles : {false, true}) {
        RenderedScene s(sceneWith(box("Red", "[-3, 1.5, 10]", "#ff0000") + ",\n" +
                                  box("Blue", "[3, -1.5, 10]", "#0000ff")),
                        true, gles);
        QualityLevel q;
        q.renderScale = 0.7f;
        q.shadows = false;
        s.renderer().setQuality(q);
        s.draw();
        EXPECT_EQ(s.renderer().sceneWidth(), 112);
        EXPECT_TRUE(near(s.at(57, 33), kRed)) << "upper left";
        EXPECT_TRUE(near(s.at(103, 57), {0, 0, 255})) << "lower right";
        EXPECT_TRUE(near(s.at(103, 33), kSky));
        EXPECT_TRUE(near(s.at(57, 57), kSky));
        for (int y = 0; y < RenderedScene::kHeight; ++y)
            for (int x = 0; x < RenderedScene::kWidth; ++x) windows[gles].push_back(s.at(x, y));
    }
    int worst = 0;
    for (size_t i = 0; i < windows[0].size(); ++i) {
        const Rgb a = windows[0][i], b = windows[1][i];
        worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
    EXPECT_LE(worst, 1);
}

// The HUD over a smaller picture: drawn over the window on the first frame, then (on the desktop
// context of a software renderer) laid over it from a layer drawn once, which is drawn again where
// a quad moved or a texture's pixels changed; a HUD made of other quads is drawn over the window
// again. The window looks the same either way.
TEST(Render, SteadyOverlayLooksTheSameAsOneDrawnAfresh) {
    RenderedScene s(sceneWith(""));
    QualityLevel q;
    q.renderScale = 0.7f;
    q.shadows = false;
    s.renderer().setQuality(q);
    Texture red;
    red.width = red.height = 1;
    red.filter = Texture::Filter::Nearest;
    red.wrap = Texture::Wrap::Clamp;
    red.rgba = {255, 0, 0, 255};
    DrawList2D list;
    // A half-clear white band over the left half, and a red square partly over it.
    auto build = [&](float squareX, bool third = false) {
        list.clear();
        auto quad = [&](float x0, float y0, float x1, float y1, vec4 colour, const Texture* t) {
            const auto base = uint32_t(list.vertices.size());
            list.commands.push_back({t, uint32_t(list.indices.size()), 6});
            list.vertices.insert(list.vertices.end(), {{{x0, y0}, {0, 0}, colour},
                                                       {{x1, y0}, {1, 0}, colour},
                                                       {{x1, y1}, {1, 1}, colour},
                                                       {{x0, y1}, {0, 1}, colour}});
            list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        };
        quad(0, 20, 80, 70, {1, 1, 1, 0.5f}, nullptr);
        quad(squareX, 30, squareX + 30, 60, {1, 1, 1, 0.8f}, &red);
        if (third) quad(140, 0, 160, 20, {0, 0, 0, 1}, nullptr);
    };
    build(60);
    s.renderer().setOverlay(&list);
    auto window = [&] {
        std::vector<Rgb> w;
        for (int y = 0; y < RenderedScene::kHeight; ++y)
            for (int x = 0; x < RenderedScene::kWidth; ++x) w.push_back(s.at(x, y));
        return w;
    };
    auto worst = [](const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
        int d = 0;
        for (size_t i = 0; i < a.size(); ++i)
            d = std::max(
                {d, std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b)});
        return d;
    };
    s.draw();
    const std::vector<Rgb> fresh = window();
    EXPECT_TRUE(near(s.at(40, 25), {153, 179, 230}, 2)) << "the band over the sky";
    EXPECT_TRUE(near(s.at(75, 45), {235, 36, 46}, 2)) << "the square over the band";
    EXPECT_TRUE(near(s.at(120, 45), kSky, 1));
    for (int frame = 0; frame < 2; ++frame) {
        s.draw();
        EXPECT_LE(worst(window(), fresh), 2) << "frame " << frame;
    }

    build(110);  // the square moves right, out of the band
    s.draw();
    EXPECT_TRUE(near(s.at(75, 45), {153, 179, 230}, 2)) << "the band where the square was";
    EXPECT_TRUE(near(s.at(120, 45), {214, 20, 41}, 2)) << "the square over the sky";
    const std::vector<Rgb> moved = window();
    s.draw();
    EXPECT_LE(worst(window(), moved), 2);

    red.rgba = {0, 0, 255, 255};
    ++red.revision;
    s.draw();
    EXPECT_TRUE(near(s.at(120, 45), {10, 20, 245}, 2)) << "the square turned blue";
    EXPECT_TRUE(near(s.at(75, 45), {153, 179, 230}, 2));

    build(110, true);  // and a black corner
    for (int frame = 0; frame < 2; ++frame) {
        s.draw();
        EXPECT_TRUE(near(s.at(150, 10), {0, 0, 0}, 1)) << "frame " << frame;
        EXPECT_TRUE(near(s.at(120, 45), {10, 20, 245}, 2)) << "frame " << frame;
        EXPECT_TRUE(near(s.at(40, 25), {153, 179, 230}, 2)) << "frame " << frame;
    }
}

TEST(Render, SkyGradientRunsFromHorizonToZenith) {
    RenderedScene s(R"({"objects": [
        {"name": "Settings", "components": [{"type": "RenderSettings", "skybox":
            {"shader": "sky", "colour": "#0000ff", "horizonColour": "#ffffff", "groundColour": "#00ff00"}}]},
        {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 90}]}]})");
    s.draw();
    EXPECT_TRUE(near(s.centre(), {255, 255, 255}, 30));  // looking at the horizon
    const Rgb top = s.at(80, 0), bottom = s.at(80, RenderedScene::kHeight - 1);
    EXPECT_GT(top.b, top.r + 60);
    EXPECT_GT(bottom.g, bottom.r + 60);
}

TEST(Render, CameraWithoutSkyClearsToItsBackground) {
    RenderedScene s(R"({"objects": [{"name": "Camera", "components": [
        {"type": "Camera", "clearMode": "colour", "backgroundColour": "#204060"}]}]})");
    s.draw();
    EXPECT_TRUE(near(s.centre(), {32, 64, 96}, 2));
}

TEST(Render, FogThickensWithDistance) {
    // Two white boxes filling the same part of the view, one near, one far, in grey fog.
    const std::string objects =
        box("Near", "[-2, 0, 10]", "#ffffff", 2) + "," + box("Far", "[12, 0, 60]", "#ffffff", 12);
    RenderedScene s(sceneWith(objects, "", R"(, "fog": true, "fogColour": "#404040", "fogDensity": 0.02)"));
    s.draw();
    const Camera& cam = s.scene->get<Camera>("Camera");
    auto pixelOf = [&](const vec3& p) {
        const vec3 sp = cam.worldToScreenPoint(p);
        return s.at(int(sp.x), RenderedScene::kHeight - 1 - int(sp.y));
    };
    const Rgb nearPx = pixelOf({-2, 0, 9}), farPx = pixelOf({12, 0, 54});
    // exp(-(0.02 * 9)^2) = 0.97 of the white stays near; exp(-(0.02 * 54)^2) = 0.31 far away.
    EXPECT_NEAR(nearPx.r, 64 + (255 - 64) * 0.968, 8);
    EXPECT_NEAR(farPx.r, 64 + (255 - 64) * 0.311, 8);

    RenderSettings::current().fog = false;
    s.draw();
    EXPECT_TRUE(near(pixelOf({12, 0, 54}), {255, 255, 255}, 2));
}

TEST(Render, NarrowerFieldOfViewMakesTheObjectLarger) {
    RenderedScene s(sceneWith(box("Target", "[0, 0, 20]", "#ff0000")));
    s.draw();
    const int wide = s.countRow(isRed);
    s.scene->get<Camera>("Camera").fieldOfView = 20;
    s.draw();
    const int narrow = s.countRow(isRed);
    EXPECT_GT(wide, 4);
    // The object's width on screen goes as 1 / tan(fov / 2): 0.577 / 0.176 = 3.3 times wider.
    EXPECT_NEAR(double(narrow) / wide, 3.27, 0.4);
}

TEST(Render, TintEffectRecoloursTheCameraUntilDisabled) {
    RenderedScene s(sceneWith("", R"(}, {"type": "ColourTintEffect", "colour": "#ff0000", "intensity": 1)"));
    s.draw();
    // The sky's brightness (0.299 r + 0.587 g + 0.114 b = 0.39) in red.
    EXPECT_TRUE(near(s.centre(), {98, 0, 0}, 4));
    s.scene->get<ColourTintEffect>("Camera").setEnabled(false);
    s.draw();
    EXPECT_TRUE(near(s.centre(), kSky));
}

TEST(Render, FocusBlurSoftensEdgesAwayFromTheFocus) {
    // A red box's edge: sharp without blur, a ramp with the focus far from it.
    RenderedScene s(sceneWith(box("Target", "[0, 0, 10]", "#ff0000"),
                              R"(}, {"type": "FocusBlurEffect", "focusDistance": 100, "strength": 1)"));
    auto mixed = [](Rgb c) { return c.r > 90 && c.r < 215 && c.b > 20 && c.b < 170; };
    s.draw();
    const int blurred = s.countRow(mixed);
    s.scene->get<FocusBlurEffect>("Camera").setEnabled(false);
    s.draw();
    EXPECT_EQ(s.countRow(mixed), 0);
    EXPECT_GE(blurred, 2);
}

TEST(Render, SwappedMaterialShowsOnStaticBatchNextFrame) {
    RenderedScene s(sceneWith(box("Target", "[0, 0, 10]", "#ff0000", 2, R"(, "batchStatic": true)")));
    s.draw();
    EXPECT_TRUE(near(s.centre(), kRed));
    EXPECT_EQ(s.renderer().staticBatchCount(), 1u);
    auto blue = std::make_shared<Material>();
    blue->shader = ShaderKind::Unlit;
    blue->colour = Colour(0, 0, 1);
    s.scene->get<MeshRenderer>("Target").materials = {blue};
    s.draw();
    EXPECT_TRUE(near(s.centre(), {0, 0, 255}));
}

TEST(Render, CameraCullingMaskHidesOtherLayers) {
    RenderedScene s(sceneWith(R"({"name": "Hidden", "layer": 5, "position": [0, 0, 10], "components": [
        {"type": "MeshRenderer", "mesh": {"gen": "sphere"}, "materials": [{"shader": "unlit"}]}]})",
                              R"(, "cullingMask": -33)"));  // every layer but 5
    s.draw();
    EXPECT_TRUE(near(s.centre(), kSky));
}

TEST(Render, OverlayCameraDrawsOverTheMainOne) {
    // A second camera, drawn later by depth, keeps the picture and adds its own objects.
    RenderedScene s(
        sceneWith(R"({"name": "Overlay", "components": [{"type": "Camera", "depth": 1, "clearMode": "depth",
        "cullingMask": 256}]},)" +
                      box("Gun", "[0, 0, 10]", "#ff0000").replace(1, 0, R"("layer": 8, )"),
                  R"(, "cullingMask": -257)"));
    s.draw();
    EXPECT_TRUE(near(s.centre(), kRed));
    EXPECT_TRUE(near(s.at(2, 2), kSky));
    s.scene->get<Camera>("Overlay").setEnabled(false);
    s.draw();
    EXPECT_TRUE(near(s.centre(), kSky));
}

TEST(Render, ScreenshotWritesThePictureAsPng) {
    RenderedScene s(sceneWith(box("Target", "[0, 0, 10]", "#ff0000")));
    s.draw();
    const std::string path = (std::filesystem::temp_directory_path() / "ws_render_shot.png").string();
    s.renderer().screenshot(path);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, RenderedScene::kWidth);
    EXPECT_EQ(h, RenderedScene::kHeight);
    const unsigned char* c = px + (size_t(h / 2) * w + w / 2) * 4;
    EXPECT_TRUE(near({c[0], c[1], c[2]}, kRed));
    const unsigned char* corner = px;
    EXPECT_TRUE(near({corner[0], corner[1], corner[2]}, kSky));
    stbi_image_free(px);
    std::filesystem::remove(path);
}

// The encoder's matches reach back as far as the format allows and as long as it allows; noise
// has none. Every picture reads back as it was written.
TEST(Render, APngReadsBackAsThePixelsWritten) {
    struct Picture {
        const char* what;
        int w, h;
        std::function<uint8_t(size_t)> byte;
    };
    uint32_t state = 12345;
    auto noise = [&state](size_t) { return uint8_t((state = state * 1103515245u + 12345u) >> 24); };
    const std::vector<Picture> pictures = {
        {"one pixel", 1, 1, [](size_t i) { return uint8_t(i * 77); }},
        {"one colour", 640, 360, [](size_t i) { return uint8_t(i % 4 == 3 ? 255 : 90); }},
        {"noise", 333, 97, noise},
        // A stripe of noise repeated every 32,764 bytes: each repeat lies near the far end of the window.
        {"far repeats", 1000, 60, [](size_t i) { return uint8_t(((i % 32764) * 2654435761u) >> 24); }},
    };
    const std::string path = (std::filesystem::temp_directory_path() / "ws_png_roundtrip.png").string();
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.what);
        std::vector<uint8_t> rgba(size_t(p.w) * p.h * 4);
        for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = p.byte(i);
        ASSERT_TRUE(writePng(path, p.w, p.h, rgba));
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr) << stbi_failure_reason();
        EXPECT_EQ(w, p.w);
        EXPECT_EQ(h, p.h);
        EXPECT_TRUE(std::equal(rgba.begin(), rgba.end(), px));
        stbi_image_free(px);
    }
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace ws::test
