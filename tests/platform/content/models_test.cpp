#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "platform/content/content_library.h"
#include "platform/content/implicit_surface.h"
#include "platform/content/shapes.h"
#include "platform/core/paths.h"

namespace ws {
namespace {

float height(const std::string& species) {
    return cachedAnimal(species, 1)->mesh->bounds.max.y;
}

TEST(Quadruped, SizesArePlausible) {
    struct Case {
        const char* bigger;
        const char* smaller;
    };
    for (const Case& c : {Case{"elephant", "boar"}, Case{"wolf", "fox"}, Case{"elephant", "rhinoceros"},
                          Case{"stag", "deer"}, Case{"zebra", "wolf"}, Case{"boar", "fox"}})
        EXPECT_GT(height(c.bigger), height(c.smaller)) << c.bigger << " vs " << c.smaller;
    EXPECT_NEAR(cachedAnimal("elephant", 1)->shoulderHeight, 3.0f, 0.3f);
    EXPECT_NEAR(cachedAnimal("fox", 1)->shoulderHeight, 0.4f, 0.1f);
}

TEST(Quadruped, EverySpeciesHasTheFiveZonesSixClipsAndValidSkinning) {
    const std::set<std::string> zones = {"Body", "Head", "Brain", "Heart", "Lungs"};
    const std::set<std::string> clips = {"idle", "walk", "run", "graze", "attack", "death"};
    for (const std::string& s : speciesNames()) {
        const auto a = cachedAnimal(s, 1);
        std::set<std::string> z, c;
        for (const HitZone& h : a->zones) {
            z.insert(h.tag);
            EXPECT_LT(h.bone, static_cast<int>(a->skeleton.bones.size()));
        }
        for (const Clip& clip : a->clips) {
            c.insert(clip.name);
            for (const KeyTrack& t : clip.tracks) {
                // Every track drives a bone that exists.
                bool found = false;
                for (size_t b = 0; b < a->skeleton.bones.size(); ++b)
                    found = found || a->skeleton.path(static_cast<int>(b)) == t.path;
                EXPECT_TRUE(found) << s << " " << clip.name << " " << t.path;
                EXPECT_EQ(t.times.size(), t.values.size());
            }
        }
        EXPECT_EQ(z, zones) << s;
        EXPECT_EQ(c, clips) << s;
        ASSERT_EQ(a->mesh->data.boneIndices.size(), a->mesh->data.positions.size()) << s;
        for (size_t i = 0; i < a->mesh->data.positions.size(); ++i) {
            EXPECT_LT(a->mesh->data.boneIndices[i].x, a->skeleton.bones.size());
            EXPECT_NEAR(glm::dot(a->mesh->data.boneWeights[i], vec4(1)), 1.0f, 1e-4f);
        }
        // Feet on the ground.
        EXPECT_NEAR(a->mesh->data.bounds().min.y, 0.0f, 0.06f) << s;
    }
}

// Two blended balls mesh as one closed surface (every edge between two triangles), its vertices
// on the surface and its faces turned outward.
TEST(ImplicitSurface, BlendedPartsMeshAsOneClosedSkin) {
    auto field = [](const vec3& p) {
        return implicit::smoothUnion(glm::length(p) - 1.0f, glm::length(p - vec3(1.5f, 0, 0)) - 0.6f, 0.3f);
    };
    const MeshData m = implicit::mesh(field, Bounds{vec3(-1.2f), vec3(2.3f, 1.2f, 1.2f)}, 0.1f);
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            const uint32_t u = m.indices[t + k], v = m.indices[t + (k + 1) % 3];
            ++edges[{std::min(u, v), std::max(u, v)}];
        }
    ASSERT_GT(edges.size(), 1000u);
    for (const auto& [e, n] : edges) ASSERT_EQ(n, 2);
    for (const vec3& p : m.positions) ASSERT_LT(std::abs(field(p)), 0.06f);
    MeshData flat = m;
    flat.computeNormals();
    for (size_t i = 0; i < m.positions.size(); ++i) ASSERT_GT(glm::dot(flat.normals[i], m.normals[i]), 0.5f);
}

// The mesher samples only near the surface. Against every point of its grid sampled here, it still
// puts one vertex in each cube the surface passes, thin parts and steep ellipsoids included.
TEST(ImplicitSurface, EveryCubeTheSurfacePassesHasItsVertex) {
    const float cell = 0.05f;
    auto field = [](const vec3& p) {
        float d = implicit::ellipsoid(p, vec3(0.9f, 0.3f, 0.15f));
        d = implicit::smoothUnion(
            d, implicit::roundCone(p, vec3(0.2f, 0, 0), vec3(0.2f, -1.1f, 0.3f), 0.03f, 0.02f), 0.04f);
        return implicit::smoothUnion(
            d, implicit::roundCone(p, vec3(-0.6f, 0.1f, 0), vec3(-1.3f, 0.6f, 0), 0.2f, 0.08f), 0.1f);
    };
    const Bounds box{vec3(-1.55f, -1.15f, -0.25f), vec3(0.95f, 0.85f, 0.35f)};
    const MeshData m = implicit::mesh(field, box, cell);
    const vec3 origin = box.min - vec3(cell);
    const glm::ivec3 n =
        glm::ivec3(glm::ceil((glm::dvec3(box.size()) + 2.0 * double(cell)) / double(cell)) + 1.0);
    ASSERT_EQ(double(n.x) * n.y * n.z, implicit::samples(box, cell));
    size_t crossed = 0;
    for (int k = 0; k + 1 < n.z; ++k)
        for (int j = 0; j + 1 < n.y; ++j)
            for (int i = 0; i + 1 < n.x; ++i) {
                int inside = 0;
                for (int c = 0; c < 8; ++c)
                    inside +=
                        field(origin + vec3(i + (c & 1), j + (c >> 1 & 1), k + (c >> 2 & 1)) * cell) < 0;
                crossed += inside > 0 && inside < 8 ? 1 : 0;
            }
    ASSERT_GT(crossed, 1000u);
    EXPECT_EQ(m.positions.size(), crossed);
}

// Coarser levels of detail on the same bones keep the animal's size and its feet on the ground.
TEST(Quadruped, EachLevelOfDetailIsLighterAndTheSameSize) {
    for (const std::string& s : speciesNames()) {
        SCOPED_TRACE(s);
        const auto a = cachedAnimal(s, 1);
        const MeshData& m = a->mesh->data;
        ASSERT_EQ(a->lods.size(), 2u);
        size_t previous = m.indices.size();
        for (const auto& lodMesh : a->lods) {
            const MeshData& lod = lodMesh->data;
            EXPECT_LT(lod.indices.size(), previous / 2);
            EXPECT_GT(lod.indices.size(), 600u);
            EXPECT_NEAR(lod.bounds().min.y, 0.0f, 0.1f);
            EXPECT_NEAR(lod.bounds().max.y, m.bounds().max.y, 0.1f * m.bounds().size().y);
            ASSERT_EQ(lod.boneIndices.size(), lod.positions.size());
            previous = lod.indices.size();
        }
    }
}

TEST(Quadruped, SameSeedGivesTheSameMesh) {
    const Json params = readJsonFile(contentPath("animals/zebra.json"));
    const AnimalModel a = generateQuadruped(Params(params, ReadContext("zebra")), 7);
    const AnimalModel b = generateQuadruped(Params(params, ReadContext("zebra")), 7);
    EXPECT_EQ(shapes::hashMesh(a.mesh->data), shapes::hashMesh(b.mesh->data));
}

// The skin's grid follows the animal's size, so a part far larger than the body once asked the
// mesher for millions of samples (20 s of work). It is refused by name, in range as each value is.
TEST(Quadruped, APartFarLargerThanTheBodyIsRefusedWithItsFile) {
    Json params = readJsonFile(contentPath("animals/fox.json"));
    params["tail"] = {{"length", 20.0}, {"thickness", 2.0}};
    try {
        generateQuadruped(Params(params, ReadContext("animals/fox.json")), 1);
        FAIL() << "a fox with a 20 m tail was meshed";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "animals/fox.json");
        EXPECT_NE(std::string(e.what()).find("far larger than the body"), std::string::npos) << e.what();
    }
}

// A tree's tier is a cone on a flat base. Its smoothed normals look up at least as much as the
// cone's slope, down to the rim, at every level of detail: a base that shared the rim's vertices bent the
// lower half of each tier to face the ground, so the coarser trees (fewer sides, wider base faces) took no
// snow.
TEST(Shapes, AConesSidesKeepTheirSlopeDownToItsBase) {
    for (int segments : {8, 6, 4}) {
        MeshData m;
        shapes::cylinder(m, mat4(1), 2.5f, 0.0f, 4.5f, segments, vec4(1));
        m.computeNormals();
        const float apothem = 2.5f * std::cos(3.14159265f / float(segments));      // a flat side's
        const float slope = apothem / std::sqrt(apothem * apothem + 4.5f * 4.5f);  // up component
        int sides = 0;
        for (size_t i = 0; i < m.positions.size(); ++i) {
            if (m.normals[i].y < -0.99f) continue;  // the base
            ++sides;
            EXPECT_GE(m.normals[i].y, slope - 0.02f) << segments << " sides, vertex " << i;
        }
        EXPECT_GT(sides, 2 * segments);
    }
}

TEST(Rifles, TenDistinctRiflesWithTheirPartsAndClips) {
    std::set<uint64_t> bodies;
    int semi = 0;
    for (int i = 0; i < kRifleCount; ++i) {
        const auto r = cachedRifle(i);
        std::set<std::string> parts, clips;
        for (const RiflePart& p : r->parts) {
            parts.insert(p.name);
            EXPECT_FALSE(p.mesh.indices.empty()) << r->name << " " << p.name;
            if (p.name == "Body") bodies.insert(shapes::hashMesh(p.mesh));
        }
        for (const Clip& c : r->clips) clips.insert(c.name);
        EXPECT_EQ(parts, (std::set<std::string>{"Body", "Bolt", "Scope", "Magazine"})) << r->name;
        EXPECT_EQ(clips, (std::set<std::string>{"bolt", "reload"})) << r->name;
        EXPECT_GT(r->muzzle.z, 0.5f);
        semi += r->semiAuto;
    }
    EXPECT_EQ(bodies.size(), static_cast<size_t>(kRifleCount));
    EXPECT_GT(semi, 0);
    EXPECT_LT(semi, kRifleCount);
}

TEST(Sounds, EveryListedSoundIsNonEmptyAndWithinFullScale) {
    const Json list = readJsonFile(contentPath("sounds/sounds.json"));
    ReadContext ctx("sounds.json");
    for (const auto& [name, desc] : list.items()) {
        const SoundData s = describedSound(Json{{"gen", "sound"}, {"name", name}}, ctx);
        EXPECT_GT(s.seconds(), 0.03f) << name;
        for (float v : s.samples) ASSERT_LE(std::abs(v), 1.0f) << name;
    }
    for (int i = 0; i < kRifleCount; ++i) {
        const Json r = readJsonFile(contentPath("rifles/rifle" + std::to_string(i) + ".json"));
        Json desc = r["sound"];
        desc["gen"] = "gunshot";
        EXPECT_NEAR(describedSound(desc, ctx).seconds(), r["sound"]["length"].get<float>(), 0.01f);
    }
    EXPECT_TRUE(describedSound(Json{{"gen", "sound"}, {"name", "forestAmbience"}}, ctx).loop);
}

}  // namespace
}  // namespace ws
