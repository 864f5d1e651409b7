/*
 * Checks generated sites against the parameters they were made from: the counts, heights,
 * distances and spacing of their points on the shared ground. A second test asks for more points
 * than an area can hold and expects an error that names the area.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/content/content_library.h"
#include "platform/core/paths.h"

namespace ws {
namespace {

// The pointer from cachedGround is dropped at once, so the reference lasts only while something
// else, such as the cache, holds the ground.
const Ground& ground() {
    return *cachedGround("ground/ground.json", 1);
}

TEST(Site, EverySiteStandsOnTheGroundWithSpacedPointsInItsDistanceBand) {
    int sites = 0;
    for (const auto& f : std::filesystem::directory_iterator(contentPath("sites"))) {
        const std::string name = f.path().stem().string();
        SCOPED_TRACE(name);
        const SiteParams p = readSiteParams(ContentFile("sites/" + name + ".json").params());
        const Site& s = *cachedSite(name);
        ++sites;
        // Asserted rather than expected, because the loop over the starts below uses one index for
        // both lists.
        ASSERT_EQ(s.startPoints.size(), p.starts.size());
        int wanted = 0;
        for (const SiteParams::Area& a : p.areas) wanted += a.count;
        ASSERT_EQ(static_cast<int>(s.spawnPoints.size()), wanted);
        const vec3 start = s.startPoints[0].position;
        for (size_t i = 0; i < s.spawnPoints.size(); ++i) {
            const vec3 q = s.spawnPoints[i].position;
            EXPECT_NEAR(q.y, ground().heightAt(q.x, q.z), 0.01f) << "spawn " << i;
            EXPECT_GT(q.y, ground().waterLevel) << "spawn " << i << " in the lake";
            // Distance is taken on the flat, without height, and from the first start point alone,
            // even where a site has several.
            const float d = glm::length(vec2(q.x - start.x, q.z - start.z));
            EXPECT_GE(d, p.minDistance);
            EXPECT_LE(d, p.maxDistance);
            // Looking back at the earlier points covers each pair once.
            for (size_t j = 0; j < i; ++j)
                EXPECT_GE(glm::length(vec2(q.x, q.z) -
                                      vec2(s.spawnPoints[j].position.x, s.spawnPoints[j].position.z)),
                          p.spacing - 1e-3f);
        }
        // A new hide puts the hunter on its platform; a ground hide on the ground's.
        for (size_t i = 0; i < p.starts.size(); ++i) {
            const vec3 at = s.startPoints[i].position;
            const float above = at.y - ground().heightAt(at.x, at.z);
            // Zero or more is an index into the ground's own hides; a negative value means a new
            // hide, whose height is measured from the ground below it.
            if (p.starts[i].groundHide >= 0) {
                EXPECT_EQ(at, ground().hides[static_cast<size_t>(p.starts[i].groundHide)].startPoint);
            } else {
                EXPECT_NEAR(above, p.starts[i].height, 0.01f);
            }
        }
        EXPECT_FALSE(s.meshes.empty()) << "every site has scenery";
    }
    EXPECT_EQ(sites, 16);  // the fifteen missions and the campaign's camp
}

TEST(Site, AnAreaThatCannotHoldItsPointsIsAnErrorThatSaysSo) {
    SiteParams p;
    p.starts.push_back({vec2(0, -150), 5.0f, -1});
    // Points 12 m apart each own a disc of 6 m radius, and those discs lie within a 16 m circle.
    // (16 / 6)^2 is about 7.1, so at most seven fit.
    p.areas.push_back({vec2(0, -60), 10.0f, 40});  // forty points 12 m apart in a 10 m circle
    try {
        generateSite(p, ground(), 1);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("spawn points of area 0"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace ws
