/*
 * Generates a whole ground from its parameter file and checks the properties the game depends on:
 * repeatable results, terrain levels that join without gaps, spawn points at usable distances and
 * hides one can stand on. These tests share one cached ground and read it only. The rest feed bad
 * parameters or misspelt keys to the generators and expect a ContentError with file, pointer and a
 * telling message. Where a changed file is needed, it is written into a temporary content folder,
 * so the real content stays untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "platform/content/content_library.h"
#include "platform/content/shapes.h"
#include "platform/content/textures.h"
#include "platform/core/paths.h"
#include "support/content_folder.h"

namespace ws {
namespace {

// Seed 1 of the shipped ground, built once and shared through the cache, since generating it for
// each test would be slow. The reference points into that cached ground.
const Ground& ground() {
    return *cachedGround("ground/ground.json", 1);
}

TEST(Ground, SameSeedGivesSameMeshesAndAnotherSeedDoesNot) {
    const GroundParams p = readGroundParams(ContentFile("ground/ground.json").params());
    // Calls the generator directly and not through the cache, which could otherwise hand back the
    // very object it is compared with.
    const Ground again = generateGround(p, 1), other = generateGround(p, 2);
    // Stops the test on a different count, because the loop uses one index for both lists.
    ASSERT_EQ(again.meshes.size(), ground().meshes.size());
    for (size_t i = 0; i < again.meshes.size(); ++i)
        EXPECT_EQ(shapes::hashMesh(again.meshes[i].mesh->data),
                  shapes::hashMesh(ground().meshes[i].mesh->data))
            << again.meshes[i].name;
    EXPECT_EQ(again.heights, ground().heights);
    EXPECT_NE(other.heights, ground().heights);
}

TEST(Ground, HasMeshesInAllNineGroupsWithUniqueNames) {
    std::set<int> groups;
    std::set<std::string> names;
    for (const GroundMesh& m : ground().meshes) {
        groups.insert(static_cast<int>(m.group));
        // insert() reports false for a name already in the set, so this fails on the second mesh
        // that uses it.
        EXPECT_TRUE(names.insert(m.name).second) << m.name;
        EXPECT_FALSE(m.mesh->data.indices.empty()) << m.name;
        EXPECT_EQ(m.mesh->data.indices.size() % 3, 0u);
    }
    EXPECT_EQ(groups.size(), static_cast<size_t>(kGroundGroupCount));
}

// Each coarser level of a terrain chunk keeps to the height field and has fewer faces, and the
// skirt under its rim reaches past any gap between two levels along it: where a chunk drawn at
// one level meets a neighbour at another, the two rims share their samples, so no crack shows.
TEST(Ground, TerrainLevelsMeetTheirNeighboursWithoutACrack) {
    const Ground& g = ground();
    // The samples include both edges, so there is one interval fewer than there are samples: 5
    // samples over 100 m lie 25 m apart.
    const float step = g.size / static_cast<float>(g.samples - 1);
    int chunks = 0;
    for (const GroundMesh& piece : g.meshes) {
        if (piece.group != GroundGroup::Terrain) continue;
        ++chunks;
        ASSERT_EQ(piece.lods.size(), piece.lodDistances.size()) << piece.name;
        ASSERT_FALSE(piece.lods.empty()) << piece.name;
        const Bounds b = piece.mesh->bounds;
        // Level 0 is the full mesh and the coarser ones follow in order, so each can be compared
        // with the one before it.
        std::vector<const MeshData*> levels = {&piece.mesh->data};
        for (const auto& l : piece.lods) levels.push_back(&l->data);
        // Along each side of the rim, at every sample: the height each level's rim has there.
        std::vector<std::map<int, std::vector<float>>> rims(4);
        // Becomes the shallowest skirt depth found over the chunk's levels, since the weakest spot
        // decides whether a gap is covered. The huge start value still standing at the end means
        // that no skirt vertex was seen.
        float skirt = 1e9f;
        for (size_t l = 0; l < levels.size(); ++l) {
            const MeshData& m = *levels[l];
            if (l > 0) {
                // Three times the indices must still be fewer than the finer level has, so each
                // step has to drop more than two thirds of the faces.
                EXPECT_LT(m.indices.size() * 3, levels[l - 1]->indices.size()) << piece.name;
            }
            std::vector<std::map<float, float>> side(4);  // along -> height of the level's rim vertex
            for (const vec3& v : m.positions) {
                // Positive when the vertex hangs under the field. More than 1 cm marks it as part
                // of the skirt; the others must lie on the field.
                const float below = g.heightAt(v.x, v.z) - v.y;
                // The field's last row is read a hair inside it, so on the field is within 1 cm.
                if (below > 0.01f) {
                    skirt = std::min(skirt, below);
                    continue;
                }
                EXPECT_NEAR(below, 0.0f, 0.01f) << piece.name << " level " << l;
                // A corner vertex lies on two sides and is stored in both, so each side's map runs
                // from end to end.
                if (std::abs(v.z - b.min.z) < 1e-3f) side[0][v.x] = v.y;
                if (std::abs(v.z - b.max.z) < 1e-3f) side[1][v.x] = v.y;
                if (std::abs(v.x - b.min.x) < 1e-3f) side[2][v.z] = v.y;
                if (std::abs(v.x - b.max.x) < 1e-3f) side[3][v.z] = v.y;
            }
            for (int s = 0; s < 4; ++s) {
                ASSERT_GE(side[s].size(), 2u) << piece.name;
                const float from = side[s].begin()->first, to = side[s].rbegin()->first;
                // The small allowance keeps the last sample in the loop when rounding puts it a
                // hair past the end of the rim.
                for (int k = 0; from + static_cast<float>(k) * step <= to + 1e-3f; ++k) {
                    const float at = from + static_cast<float>(k) * step;
                    // Finds the rim vertices on either side of the sample and reads the height on
                    // the straight edge between them. With vertices at 0 and 4 m and heights 1 and
                    // 2, a sample at 1 m gives t = 0.25 and a height of 1.25. The loop's bound
                    // keeps `at - 1e-3` within the rim, so lower_bound finds a vertex. A vertex
                    // right on the sample is used for both ends, which makes t zero and returns
                    // its own height.
                    auto hi = side[s].lower_bound(at - 1e-3f);
                    auto lo = hi == side[s].begin() ? hi : std::prev(hi);
                    if (std::abs(hi->first - at) < 1e-3f) lo = hi;
                    const float t = hi->first > lo->first ? (at - lo->first) / (hi->first - lo->first) : 0.0f;
                    rims[s][k].push_back(lo->second + (hi->second - lo->second) * t);
                }
            }
        }
        ASSERT_LT(skirt, 1e9f) << piece.name << " has no skirt";
        for (const auto& side : rims)
            for (const auto& [k, heights] : side) {
                const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
                // The gap at a sample is the spread between the levels there. Rims at 1.25 and
                // 1.40 m need a skirt of at least 0.15 m, whichever two levels meet.
                EXPECT_GE(skirt, *hi - *lo) << piece.name << " at sample " << k;
            }
    }
    // With a single chunk there would be no neighbours and the checks above would prove little.
    EXPECT_GT(chunks, 1);
}

TEST(Ground, SpawnPointsLieBetween60And250MetresFromEveryHideAndTheFirstFourAreClose) {
    const Ground& g = ground();
    ASSERT_GE(g.spawnPoints.size(), 16u);
    for (size_t i = 0; i < g.spawnPoints.size(); ++i) {
        const vec3 s = g.spawnPoints[i].position;
        EXPECT_NEAR(s.y, g.heightAt(s.x, s.z), 0.01f);
        for (const Hide& h : g.hides) {
            // Distance over the ground plane; the height of the hide does not count.
            const float d = glm::length(vec2(s.x - h.base.x, s.z - h.base.z));
            EXPECT_GE(d, 60.0f) << "spawn " << i;
            EXPECT_LE(d, 250.0f) << "spawn " << i;
            // Only the first hide is used for the closeness rule, so the first four points lie 60
            // to 100 m from it.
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
        // Looks for a box whose top is within 5 cm of the start point's height and whose centre is
        // within half a metre sideways. A box centred at y 3.9 and 0.2 high has its top at 4.0.
        for (const StaticCollider& c : ground().colliders)
            if (c.shape == StaticCollider::Shape::Box &&
                std::abs(c.centre.y + c.size.y / 2 - h.startPoint.y) < 0.05f &&
                glm::length(vec2(c.centre.x - h.startPoint.x, c.centre.z - h.startPoint.z)) < 0.5f)
                standsOnSomething = true;
        EXPECT_TRUE(standsOnSomething);
    }
}

TEST(Ground, BadParametersNameTheFileAndPlace) {
    struct Case {
        const char* json;
        const char* pointer;
        const char* mentions;
    };
    // Each case has a hide, so the reader gets as far as the value under test. Limits have to be
    // checked on reading, before any size is used to allocate or loop.
    const Case cases[] = {
        {R"({"hides": [{"position": [0, 0]}], "chunks": 7})", "/chunks", "divides"},
        // Each of these once grew memory without bound.
        {R"({"hides": [{"position": [0, 0]}], "tracks": {"paths": [[[0, 0], [2147483648, 5]]]}})",
         "/tracks/paths", "on the ground"},
        {R"({"hides": [{"position": [0, 0]}], "grass": 2000000000})", "/grass", "from 0 to 100000"},
        {R"({"hides": [{"position": [0, 9000]}]})", "/hides/0/position", "on the ground"},
        {R"({"hides": [{"position": [0, 0]}], "size": 1e30})", "/size", "from 50 to 4000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Parsed outside the try block, so the error caught below can only come from the parameter
        // reader.
        const Json j = parseJson(c.json, "ground/bad.json");
        try {
            readGroundParams(Params(j, ReadContext("ground/bad.json")));
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "ground/bad.json");
            EXPECT_EQ(e.pointer(), c.pointer);
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

// A ground whose spawn points cannot all be placed is a fault of its file, not a crash.
TEST(Ground, AGeneratorThatCannotMeetItsParametersNamesTheFile) {
    test::ContentFolder content;
    std::filesystem::create_directories(content.root() / "ground");
    // The temporary folder has replaced the content root by now, so the real ground is read
    // through the previous one.
    Json j = readJsonFile(content.previousRoot() + "/ground/ground.json");
    // Everything else stays as in the working file, so the crowding is the only reason to fail.
    // The message must give the number asked for.
    j["spawns"]["count"] = 200;
    content.write("ground/crowded.json", j.dump());
    try {
        cachedGround("ground/crowded.json", 1);
        FAIL() << "200 spawn points were placed";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "ground/crowded.json");
        EXPECT_NE(std::string(e.what()).find("of 200 animal spawn points fit"), std::string::npos)
            << e.what();
    }
}

// A misspelt key in a generator's file is refused as in a scene file, wherever it sits: at the top,
// in a nested object, in an entry of a list.
TEST(GeneratorFiles, AKeyNoReaderAskedForIsRefusedWithFileAndPointer) {
    struct Case {
        const char* file;
        const char* pointer;  // where the misspelt key is put
        const char* key;
        std::function<void()> generate;
    };
    const Case cases[] = {
        {"ground/ground.json", "/hills", "octavez", [] { cachedGround("ground/ground.json", 1); }},
        {"ground/ground.json", "", "sise", [] { cachedGround("ground/ground.json", 1); }},
        {"animals/deer.json", "/neck", "lenght", [] { cachedAnimal("deer", 1); }},
        {"rifles/rifle0.json", "/barrel", "radios", [] { cachedRifle(0); }},
        {"sites/mission15.json", "/props/0", "yew", [] { cachedSite("mission15"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + c.pointer + "/" + c.key);
        // A new folder for each case keeps one misspelling from reaching the next. All four
        // directories are copied because a generator may read more than its own file, as a site
        // does with its ground.
        test::ContentFolder content;
        for (const char* dir : {"ground", "animals", "rifles", "sites"})
            std::filesystem::copy(content.previousRoot() + "/" + dir, content.root() / dir);
        Json j = readJsonFile(content.root().string() + "/" + c.file);
        // The JSON pointer selects the nested object or list entry, and the extra key is added to
        // it. The value does not matter, since no reader asks for that key.
        j[Json::json_pointer(c.pointer)][c.key] = 9;
        content.write(c.file, j.dump());
        try {
            c.generate();
            // Records the failure and goes on, so one accepted key does not hide the results of
            // the other cases.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), c.file);
            EXPECT_EQ(e.pointer(), std::string(c.pointer) + "/" + c.key);
            EXPECT_NE(std::string(e.what()).find(std::string("a known field; \"") + c.key + "\" is not one"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(Textures, UnknownGeneratorIsAnErrorAtItsPlace) {
    // The left half is valid, so the error must come from the right one and carry the path through
    // the nested description.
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
