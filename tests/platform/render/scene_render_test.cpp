#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_assets.h"
#include "platform/render/texture.h"
#include "render_fixture.h"

namespace ws::test {
namespace {

const std::string kCamera = R"({"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 60,
    "clearMode": "colour", "backgroundColour": "#000000"}]})";

// The two ways a lit surface is shaded: per pixel with soft shadows (High and up), and from the
// vertices with one shadow tap (the levels drawn small and scaled up); each keeps these rules.
struct Shading {
    const char* name;
    bool vertexLighting;
};
const Shading kShadings[] = {{"per pixel", false}, {"per vertex", true}};
void shade(RenderedScene& s, const Shading& how) {
    QualityLevel q;
    q.vertexLighting = how.vertexLighting;
    q.softShadows = !how.vertexLighting;
    s.renderer().setQuality(q);
}

TEST(Lighting, FaceTowardTheLightIsBrighterThanAmbient) {
    for (const Shading& how : kShadings) {
        RenderedScene s(R"({"objects": [)" + kCamera + R"(,
            {"name": "Sun", "components": [{"type": "Light", "colour": "#ffffff", "intensity": 1}]},
            {"name": "Box", "position": [0, 0, 5], "components": [{"type": "MeshRenderer", "mesh": {"gen": "box"},
                "materials": [{"shader": "lit", "colour": "#ffffff"}]}]}]})");
        shade(s, how);
        s.draw();  // the sun shines along +Z, straight onto the face the camera sees
        const Rgb lit = s.centre();
        s.scene->object("Sun").transform().setEulerAngles({0, 180, 0});
        s.draw();
        const Rgb shaded = s.centre();
        EXPECT_GT(lit.r, 240) << how.name;
        EXPECT_NEAR(shaded.r, 0.35 * 255, 6) << how.name;  // the default ambient only
    }
}

TEST(Skinning, MeshFollowsItsBone) {
    RenderedScene s(R"({"objects": [)" + kCamera + R"(,
        {"name": "Animal", "position": [0, 0, 10], "children": [{"name": "Bone"}],
         "components": [{"type": "SkinnedMeshRenderer", "bones": ["@Animal/Bone"],
            "materials": [{"shader": "lit", "emission": "#ff0000", "colour": "#000000"}]}]}]})");
    auto& skin = s.scene->get<SkinnedMeshRenderer>("Animal");
    MeshData d = makeBox(vec3(1));
    d.boneIndices.assign(d.positions.size(), glm::u8vec4(0));
    d.boneWeights.assign(d.positions.size(), vec4(1, 0, 0, 0));
    skin.mesh = std::make_shared<Mesh>(std::move(d));
    s.draw();
    EXPECT_GT(s.centre().r, 200);
    s.scene->object("Animal/Bone").transform().setLocalPosition({3, 0, 0});
    s.draw();
    EXPECT_LT(s.centre().r, 10);
    const Camera& cam = s.scene->get<Camera>("Camera");
    const vec3 moved = cam.worldToScreenPoint({3, 0, 10});
    EXPECT_GT(s.at(int(moved.x), RenderedScene::kHeight - 1 - int(moved.y)).r, 200);
}

// Vertex colours reach the picture, also from a mesh too large for 16-bit indices whose only
// visible triangle uses its last vertices.
TEST(Meshes, VertexColoursDrawFromSmallAndLargeMeshes) {
    for (const size_t vertices : {size_t(3), size_t(70'000)}) {
        RenderedScene s(R"({"objects": [)" + kCamera + R"(,
            {"name": "Card", "position": [0, 0, 5], "components": [{"type": "MeshRenderer",
                "materials": [{"shader": "unlit", "colour": "#ffffff"}]}]}]})");
        MeshData d;
        d.positions.assign(vertices - 3, vec3(0, 0, -50));  // behind the camera
        d.colours.assign(vertices - 3, glm::u8vec4(0, 255, 0, 255));
        for (uint32_t i = 0; i + 3 < vertices; i += 3) d.indices.insert(d.indices.end(), {i, i + 1, i + 2});
        const auto last = static_cast<uint32_t>(vertices - 3);
        d.positions.insert(d.positions.end(), {vec3(-3, -3, 0), vec3(0, 3, 0), vec3(3, -3, 0)});
        d.colours.insert(d.colours.end(), 3, glm::u8vec4(255, 128, 64, 255));
        d.indices.insert(d.indices.end(), {last, last + 1, last + 2});
        s.scene->get<MeshRenderer>("Card").mesh = std::make_shared<Mesh>(std::move(d));
        s.draw();
        EXPECT_TRUE(near(s.centre(), {255, 128, 64}, 3)) << vertices << " vertices";
    }
}

// The window's device keeps the only copy of a draw-only mesh and texture once it has drawn them,
// and goes on drawing them; a mesh others read keeps its data.
TEST(Meshes, SoleDeviceKeepsTheOnlyCopyOfWhatIsOnlyDrawn) {
    RenderedScene s(R"({"objects": [)" + kCamera + R"(,
        {"name": "Card", "position": [-1, 0, 5], "components": [{"type": "MeshRenderer",
            "materials": [{"shader": "unlit", "colour": "#ffffff"}]}]},
        {"name": "Kept", "position": [1, 0, 5], "components": [{"type": "MeshRenderer",
            "materials": [{"shader": "unlit", "colour": "#ffffff"}]}]}]})",
                    true, false, true);
    auto texture = std::make_shared<Texture>();
    texture->width = texture->height = 2;
    texture->rgba = {255, 128, 64, 255, 255, 128, 64, 255, 255, 128, 64, 255, 255, 128, 64, 255};
    texture->drawOnly = true;
    auto& card = s.scene->get<MeshRenderer>("Card");
    card.mesh = std::make_shared<Mesh>(makeBox(vec3(1)), true);
    auto material = std::make_shared<Material>(*card.material());  // not the cached one
    material->mainTexture = texture;
    card.setMaterial(material);
    auto& kept = s.scene->get<MeshRenderer>("Kept");
    kept.mesh = std::make_shared<Mesh>(makeBox(vec3(1)));
    for (int frame = 0; frame < 2; ++frame) {
        s.draw();
        const vec3 left = s.scene->get<Camera>("Camera").worldToScreenPoint({-1, 0, 5});
        EXPECT_TRUE(near(s.at(int(left.x), RenderedScene::kHeight - 1 - int(left.y)), {255, 128, 64}, 3))
            << "frame " << frame;
    }
    EXPECT_TRUE(card.mesh->data.positions.empty());
    EXPECT_EQ(card.mesh->triangleCount(), 12);
    EXPECT_TRUE(texture->rgba.empty());
    EXPECT_FALSE(kept.mesh->data.positions.empty());
}

// A post on a floor, the sun low on the right (its light travels toward -X): the floor left of the
// post lies in its shadow, the floor as far to its right does not, nor the floor past the shadow's end.
TEST(Shadows, FallOnTheSideAwayFromTheSun) {
    for (const Shading& how : kShadings) {
        RenderedScene s(R"({"objects": [
        {"name": "Camera", "position": [0, 6, -6], "rotation": [45, 0, 0], "components": [{"type": "Camera",
            "fieldOfView": 60, "clearMode": "colour", "backgroundColour": "#000000"}]},
        {"name": "Sun", "rotation": [35, -90, 0], "components": [{"type": "Light", "colour": "#ffffff"}]},
        {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": {"gen": "box", "size": [20, 0.2, 20]},
            "materials": [{"shader": "lit", "colour": "#c0c0c0"}]}]},
        {"name": "Post", "position": [0, 1.5, 0], "components": [{"type": "MeshRenderer",
            "mesh": {"gen": "box", "size": [0.6, 3, 0.6]}, "materials": [{"shader": "lit", "colour": "#c0c0c0"}]}]}]})");
        shade(s, how);
        s.draw();
        const Camera& cam = s.scene->get<Camera>("Camera");
        auto floorAt = [&](float x) {
            const vec3 p = cam.worldToScreenPoint({x, 0.1f, 0});
            return s.at(int(p.x), RenderedScene::kHeight - 1 - int(p.y));
        };
        const Rgb away = floorAt(-2.5f), toward = floorAt(2.5f);
        EXPECT_LT(away.r + 40, toward.r) << how.name << ": away " << away.r << ", toward " << toward.r;
        EXPECT_TRUE(near(floorAt(-6.5f), toward, 8)) << how.name;
    }
}

// A dark green box with snow on it, seen from above, from the side and from below: the snow lies
// on the top face only; without it the top is as green as the sides.
TEST(Snow, SettlesOnTheFacesThatLookUp) {
    struct Case {
        const char* view;
        const char* position;
        const char* rotation;
        float cover;
        bool white;
    };
    const Case cases[] = {{"above", "[0, 6, 0]", "[90, 0, 0]", 0.5f, true},
                          {"side", "[0, 0, -6]", "[0, 0, 0]", 0.5f, false},
                          {"below", "[0, -6, 0]", "[-90, 0, 0]", 0.5f, false},
                          {"above, no snow", "[0, 6, 0]", "[90, 0, 0]", 0.0f, false}};
    for (const Shading& how : kShadings)
        for (const Case& c : cases) {
            RenderedScene s(std::string(R"({"objects": [
            {"name": "Camera", "position": )") +
                            c.position + R"(, "rotation": )" + c.rotation +
                            R"(, "components": [{"type": "Camera", "fieldOfView": 40, "clearMode": "colour",
                "backgroundColour": "#000000"}]},
            {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "colour": "#ffffff"}]},
            {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": {"gen": "box", "size": [3, 3, 3]},
                "materials": [{"shader": "lit", "colour": "#2a4a2a", "snowColour": "#f0f0f0", "snowCover": )" +
                            std::to_string(c.cover) + R"(}]}]}]})");
            shade(s, how);
            s.draw();
            const Rgb p = s.centre();
            EXPECT_EQ(p.g - p.r < 12 && p.r > 120, c.white)
                << how.name << ", " << c.view << ": (" << p.r << ", " << p.g << ", " << p.b << ")";
        }
}

// One drop of weather 2 m ahead: through a 5 degree view it covers no more of the screen than
// through a 60 degree one; a blood puff, not weather, is magnified as everything else. A drop nearer
// than its system's `nearest` is not drawn at all.
TEST(Particles, WeatherDropsAreNotMagnifiedByANarrowView) {
    auto covered = [](bool weather, float fov, float ahead = 2) {
        RenderedScene s(R"({"objects": [
            {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": )" +
                        std::to_string(fov) + R"(, "clearMode": "colour", "backgroundColour": "#000000"}]},
            {"name": "Drop", "position": [0, 0, )" +
                        std::to_string(ahead) + R"(], "components": [{"type": "ParticleSystem", "burst": 1,
                "emissionRate": 0, "lifetime": 100, "speed": 0, "radius": 0, "size": 0.05, "endSize": 0.05,
                "nearest": 1, "weather": )" +
                        (weather ? std::string("true") : std::string("false")) + R"(}]}]})");
        s.draw();
        int n = 0;
        for (int y = 0; y < RenderedScene::kHeight; ++y)
            for (int x = 0; x < RenderedScene::kWidth; ++x) n += s.at(x, y).r > 40 ? 1 : 0;
        return n;
    };
    const int wide = covered(true, 60), narrow = covered(true, 5);
    EXPECT_GT(wide, 0);
    EXPECT_LE(narrow, wide * 3 / 2 + 2);
    EXPECT_GT(covered(false, 5), wide * 20);
    EXPECT_EQ(covered(true, 60, 0.5f), 0);
    EXPECT_GE(covered(true, 60, 1.5f), wide);
}

TEST(Particles, BurstLivesForItsLifetimeAndFalls) {
    RenderedScene s(R"({"objects": [{"name": "Dust", "components": [{"type": "ParticleSystem", "burst": 30,
        "emissionRate": 0, "lifetime": 1, "speed": 0, "gravity": 1, "space": "world"}]}]})",
                    false);
    auto& p = s.scene->get<ParticleSystem>("Dust");
    EXPECT_EQ(p.particleCount(), 30u);
    p.simulate(0.5f);
    std::vector<ParticleVertex> quads;
    p.buildQuads(quads);
    ASSERT_EQ(quads.size(), 120u);
    EXPECT_LT(quads[0].centre.y, -0.5f);  // g t^2 / 2 ~ 1.2 m, stepped coarsely
    p.simulate(0.6f);
    EXPECT_EQ(p.particleCount(), 0u);
}

// Headless: the null device counts what GL would be asked to draw.
TEST(Batching, StaticSceneryDrawsInAFewCalls) {
    std::string objects;
    for (int i = 0; i < 400; ++i)
        objects += R"(,{"name": "Rock)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i % 20) +
                   ", 0, " + std::to_string(20 + i / 20) +
                   R"(], "components": [{"type": "MeshRenderer", "batchStatic": true,
            "mesh": {"gen": "box"}, "materials": [")" +
                   (i % 2 ? "material:a" : "material:b") + R"("]}]})";
    AssetLibrary::global().put("material", "a", std::make_shared<Material>());
    AssetLibrary::global().put("material", "b", std::make_shared<Material>());
    RenderedScene s(R"({"objects": [)" + kCamera + objects + "]}", false);
    s.scene->step();
    EXPECT_EQ(s.renderer().staticBatchCount(), 2u);
    EXPECT_EQ(s.renderer().drawCalls(), 2);
    // Moving one rock rebuilds its batch with it in the new place; the count stays.
    s.scene->object("Rock3").transform().setLocalPosition({5, 0, 30});
    s.scene->step();
    EXPECT_EQ(s.renderer().drawCalls(), 2);
}

// A piece with a coarser level draws it from its distance on at a 60 degree view, and in full
// where a narrow view (the scope) shows it as large as a near one.
TEST(LevelsOfDetail, FarPiecesDrawCoarseUnlessTheViewMagnifiesThem) {
    AssetLibrary::global().put("material", "lod", std::make_shared<Material>());
    auto drawn = [](float fov, float metres, float renderScale = 1.0f) {
        RenderedScene s(R"({"objects": [
            {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": )" +
                            std::to_string(fov) + R"(, "farClip": 2000}]},
            {"name": "Piece", "position": [0, 0, )" +
                            std::to_string(metres) + R"(], "components": [{"type": "MeshRenderer",
                "mesh": {"gen": "sphere"}, "lods": [{"gen": "box"}], "lodDistances": [100],
                "materials": ["material:lod"]}]}]})",
                        false);
        QualityLevel q;
        q.renderScale = renderScale;
        s.renderer().setQuality(q);
        s.scene->step();
        return s.renderer().triangles();
    };
    const int64_t full = drawn(60, 50), coarse = drawn(60, 200);
    EXPECT_EQ(coarse, 12);
    EXPECT_GT(full, coarse);
    struct Case {
        float fov, metres, renderScale;
        bool inFull;
    };
    // tan(2.5 deg) / tan(30 deg) is 0.076: 500 m through 5 degrees is 38 m at 60. A picture drawn
    // at 0.7 of the window's size changes level at 70 m.
    for (const Case& c :
         {Case{60, 98, 1, true}, Case{60, 103, 1, false}, Case{5, 200, 1, true}, Case{5, 500, 1, true},
          Case{20, 500, 1, false}, Case{60, 68, 0.7f, true}, Case{60, 72, 0.7f, false}})
        EXPECT_EQ(drawn(c.fov, c.metres, c.renderScale), c.inFull ? full : coarse)
            << c.fov << " deg, " << c.metres << " m, render scale " << c.renderScale;
}

struct LeaveViewCounter : Component {
    int left = 0;
    void onLeaveView() override { ++left; }
};

TEST(Visibility, ObjectLeavingEveryCameraIsToldOnce) {
    static const bool registered = (Registry::global().add<LeaveViewCounter>("LeaveViewCounter"), true);
    (void)registered;
    RenderedScene s(R"({"objects": [)" + kCamera + R"(,
        {"name": "Stag", "position": [0, 0, 10], "components": [{"type": "LeaveViewCounter"},
            {"type": "MeshRenderer", "mesh": {"gen": "sphere"}, "materials": [{"shader": "lit"}]},
            {"type": "MeshRenderer", "mesh": {"gen": "box"}, "materials": [{"shader": "lit"}]}]}]})",
                    false);
    s.scene->step();
    auto& counter = s.scene->get<LeaveViewCounter>("Stag");
    EXPECT_TRUE(s.scene->get<MeshRenderer>("Stag").isVisible());
    s.scene->object("Camera").transform().setEulerAngles({0, 180, 0});
    s.scene->step(3);
    EXPECT_EQ(counter.left, 1);
    EXPECT_FALSE(s.scene->get<MeshRenderer>("Stag").isVisible());
}

TEST(CameraPoints, ScreenAndWorldPointsRoundTrip) {
    RenderedScene s(R"({"objects": [{"name": "Camera", "position": [1, 2, 3], "rotation": [10, 30, 0],
        "components": [{"type": "Camera", "fieldOfView": 40}]}]})",
                    false);
    s.scene->step();
    const Camera& cam = s.scene->get<Camera>("Camera");
    const vec3 centre =
        cam.screenToWorldPoint({RenderedScene::kWidth / 2.0f, RenderedScene::kHeight / 2.0f, 10});
    const vec3 ahead = cam.transform().position() + cam.transform().forward() * 10.0f;
    EXPECT_LT(glm::distance(centre, ahead), 1e-3f);
    for (vec3 p : {vec3(0, 0, 5), vec3(12, 40, 30), vec3(150, 80, 1)}) {
        const vec3 w = cam.screenToWorldPoint(p);
        const vec3 back = cam.worldToScreenPoint(w);
        EXPECT_LT(glm::distance(back, p), 1e-2f) << p.x << ", " << p.y << ", " << p.z;
        const ScreenRay ray = cam.screenPointToRay(vec2(p));
        EXPECT_LT(glm::length(glm::cross(ray.direction, glm::normalize(w - ray.origin))), 1e-4f);
    }
}

}  // namespace
}  // namespace ws::test
