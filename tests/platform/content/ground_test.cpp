#include <gtest/gtest.h>

#include <set>

#include "platform/content/content_library.h"
#include "platform/content/shapes.h"
#include "platform/content/textures.h"
#include "platform/core/paths.h"

namespace ws {
namespace {

const Ground& ground() {
    return *cachedGround("ground/ground.json", 1);
}

TEST(Ground, SameSeedGivesSameMeshesAndAnotherSeedDoesNot) {
    const GroundParams p = readGroundParams(ContentFile("ground/ground.json").params());
    const Ground again = generateGround(p, 1), other = generateGround(p, 2);
    ASSERT_EQ(again.meshes.size(), ground().meshes.size());
    for (size_t i = 0; i < again.meshes.size(); ++i)
        EXPECT_EQ(shapes::hashMesh(again.meshes[i].mesh), shapes::hashMesh(ground().meshes[i].mesh))
            << again.meshes[i].name;
    EXPECT_EQ(again.heights, ground().heights);
    EXPECT_NE(other.heights, ground().heights);
}

TEST(Ground, HasMeshesInAllNineGroupsWithUniqueNames) {
    std::set<int> groups;
    std::set<std::string> names;
    for (const GroundMesh& m : ground().meshes) {
        groups.insert(static_cast<int>(m.group));
        EXPECT_TRUE(names.insert(m.name).second) << m.name;
        EXPECT_FALSE(m.mesh.indices.empty()) << m.name;
        EXPECT_EQ(m.mesh.indices.size() % 3, 0u);
    }
    EXPECT_EQ(groups.size(), static_cast<size_t>(kGroundGroupCount));
}

TEST(Ground, SpawnPointsLieBetween60And250MetresFromEveryHideAndTheFirstFourAreClose) {
    const Ground& g = ground();
    ASSERT_GE(g.spawnPoints.size(), 16u);
    for (size_t i = 0; i < g.spawnPoints.size(); ++i) {
        const vec3 s = g.spawnPoints[i].position;
        EXPECT_NEAR(s.y, g.heightAt(s.x, s.z), 0.01f);
        for (const Hide& h : g.hides) {
            const float d = glm::length(vec2(s.x - h.base.x, s.z - h.base.z));
            EXPECT_GE(d, 60.0f) << "spawn " << i;
            EXPECT_LE(d, 250.0f) << "spawn " << i;
            if (i < 4 && &h == &g.hides[0]) {
                EXPECT_LE(d, 100.0f) << "near spawn " << i;
            }
        }
    }
}

TEST(Ground, HidesAreRaisedPlatformsWithTheStartPointOnTop) {
    for (const Hide& h : ground().hides) {
        EXPECT_GE(h.startPoint.y - ground().heightAt(h.startPoint.x, h.startPoint.z), 3.0f);
        // The platform's collider is under the start point.
        bool standsOnSomething = false;
        for (const StaticCollider& c : ground().colliders)
            if (c.shape == StaticCollider::Shape::Box &&
                std::abs(c.centre.y + c.size.y / 2 - h.startPoint.y) < 0.05f &&
                glm::length(vec2(c.centre.x - h.startPoint.x, c.centre.z - h.startPoint.z)) < 0.5f)
                standsOnSomething = true;
        EXPECT_TRUE(standsOnSomething);
    }
}

TEST(Ground, BadParametersNameTheFileAndPlace) {
    const Json j = parseJson(R"({"hides": [{"position": [0, 0]}], "chunks": 7})", "ground/bad.json");
    try {
        readGroundParams(Params(j, ReadContext("ground/bad.json")));
        FAIL() << "accepted chunks that do not divide the samples";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "ground/bad.json");
        EXPECT_EQ(e.pointer(), "/chunks");
    }
}

TEST(Textures, UnknownGeneratorIsAnErrorAtItsPlace) {
    const Json j =
        parseJson(R"({"left": {"gen": "grass"}, "right": {"gen": "plaid"}, "gen": "split"})", "t.json");
    try {
        generateTexture(Params(j, ReadContext("t.json")));
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.pointer(), "/right/gen");
    }
}

}  // namespace
}  // namespace ws
