/*
 * Checks how a level index turns into a running mission, on scenes built as JSON strings with
 * fifteen missions in them. A test sets GlobalScripts::CurrLevelIndex, builds the scene and steps
 * it once; in that frame the switch activates the mission, which places its targets and swaps its
 * scenery. Levels 15 to 29 stand for missions 0 to 14, so the static index has to be set before
 * the scene is built. Targets are found again by the tag of their templates, not through the
 * controller.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "level/Level_ManagerssB.h"
#include "level/MissionController.h"
#include "state/game_test.h"
#include "support/test_scene.h"

namespace ws::test {
namespace {

class Missions : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Both kinds carry the tag that targets() searches for, and different names, by which
        // copies are told apart later.
        writeTemplate("kind0", "Kind0", R"("tag": "Enemy")");
        writeTemplate("kind1", "Kind1", R"("tag": "Enemy")");
    }
    // One mission object with `points` spawn points 10 m apart along x, two start points, the
    // counts given and a scenery object to switch on and one to switch off.
    static std::string mission(const std::string& name, int points, const std::string& counts, int total) {
        // Point p stands at x = 10 * p, so three points give 0, 10 and 20; the x of a target then
        // tells which point it was placed on.
        std::string spawns;
        for (int p = 0; p < points; ++p)
            spawns += std::string(p ? "," : "") + R"({"name": "P)" + std::to_string(p) +
                      R"(", "position": [)" + std::to_string(p * 10) + ", 0, 0]}";
        // The mission starts inactive, leaving it to the switch to wake it. PlayerPosNo 1 picks
        // the second start, S1, whose place and quarter turn differ from S0's, so a wrong pick
        // shows.
        return R"({"name": ")" + name + R"(", "active": false, "components": [{"type": "MissionController",
                "Targets_Root": "@Missions/)" +
               name + R"(/Spawns", "Player_Root": "@Missions/)" + name + R"(/Starts",
                "TargetsObject": ["template:kind0", "template:kind1"], "TargetCount": )" +
               counts + R"(,
                "Total_TargetCount": )" +
               std::to_string(total) + R"(, "PlayerPosNo": 1,
                "EnableObjects": ["@Scenery/Camp)" +
               name + R"("], "DisableObjects": ["@Scenery/Trees)" + name + R"("]}],
            "children": [{"name": "Spawns", "children": [)" +
               spawns + R"(]},
                {"name": "Starts", "children": [{"name": "S0", "position": [0, 5, 0]},
                    {"name": "S1", "position": [3, 4, -7], "rotation": [0, 90, 0]}]}]})";
    }
    // The switch with missions M0 to M14, each with its own scenery pair; mission `k` gets the
    // counts given, the others two targets of kind 0.
    static std::string scene(int k, int points, const std::string& counts, int total) {
        std::string missions, scenery, refs;
        for (int m = 0; m < 15; ++m) {
            const std::string name = "M" + std::to_string(m);
            missions += std::string(m ? "," : "") +
                        (m == k ? mission(name, points, counts, total) : mission(name, 4, "[2]", 2));
            // Camps start off and trees on, the reverse of what a running mission leaves, so both
            // switches are visible in a test.
            scenery += std::string(m ? "," : "") + R"({"name": "Camp)" + name + R"(", "active": false},
                {"name": "Trees)" +
                       name + R"("})";
            refs += std::string(m ? "," : "") + "\"@Missions/" + name + "\"";
        }
        return R"({"objects": [
            {"name": "Missions", "components": [{"type": "Level_ManagerssB", "levels": [)" +
               refs + R"(]}], "children": [)" + missions + R"(]},
            {"name": "Scenery", "children": [)" +
               scenery + R"(]},
            {"name": "Hunter", "active": false}]})";
    }
    static std::vector<SceneObject*> targets(TestScene& ts) { return ts.scene().findAllWithTag("Enemy"); }
};

TEST_F(Missions, TheSwitchTurnsOnTheMissionOfTheLevelOnly) {
    struct Case {
        int level;
        int mission;  // -1: none
    };
    // 15, 22 and 29 are the first, a middle and the last mission level (22 - 15 = 7); 14 lies just
    // below the range and must wake none.
    for (const Case c : {Case{15, 0}, Case{22, 7}, Case{29, 14}, Case{14, -1}, Case{0, -1}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        GlobalScripts::CurrLevelIndex = c.level;
        TestScene ts(scene(0, 4, "[2]", 2), installForGame);
        ts.step();
        for (int m = 0; m < 15; ++m) {
            const std::string name = "M" + std::to_string(m);
            EXPECT_EQ(ts.object("Missions/" + name).activeSelf(), m == c.mission) << name;
            EXPECT_EQ(ts.object("Scenery/Camp" + name).activeSelf(), m == c.mission) << name;
            EXPECT_EQ(ts.object("Scenery/Trees" + name).activeSelf(), m != c.mission) << name;
        }
        EXPECT_EQ(targets(ts).size(), c.mission < 0 ? 0u : 2u);
        if (c.mission >= 0) {
            EXPECT_EQ(MissionController::instance.get(),
                      &ts.get<MissionController>("Missions/M" + std::to_string(c.mission)));
        }
    }
}

TEST_F(Missions, EachKindGetsItsCountOnPointsOfItsOwn) {
    struct Case {
        const char* counts;
        int total, points;
        int kind0, kind1;  // copies expected
    };
    // More targets than spawn points: what fits is placed and the mission stops drawing.
    const Case cases[] = {
        {"[2, 1]", 3, 3, 2, 1}, {"[2, 1]", 3, 9, 2, 1}, {"[0, 4]", 4, 5, 0, 4},
        {"[3, 2]", 5, 3, 3, 0}, {"[2, 1]", 0, 5, 0, 0},
    };
    // "[3, 2]" on three points gives 3 and 0: kind 0 is served first and uses up the points. "[2,
    // 1]" with total 0 places nothing, so the counts alone do not bring targets in.
    for (const Case& c : cases) {
        // Points are drawn at random, so the result has to hold for several draws; the seed is set
        // before the step in which they are drawn.
        for (uint64_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(std::string(c.counts) + " total " + std::to_string(c.total) + " on " +
                         std::to_string(c.points) + " points, seed " + std::to_string(seed));
            GlobalScripts::CurrLevelIndex = 15;
            TestScene ts(scene(0, c.points, c.counts, c.total), installForGame);
            ts.engine.random.seed(seed);
            ts.step();
            std::map<std::string, int> kinds;
            std::set<long> xs;
            for (SceneObject* t : targets(ts)) {
                ++kinds[t->name];
                // Points lie 10 m apart, so rounding absorbs float error without merging two of
                // them.
                xs.insert(std::lround(t->transform().position().x));
            }
            // operator[] adds a zero for a kind with no copies, which is what "[0, 4]" expects for
            // Kind0.
            EXPECT_EQ(kinds["Kind0"], c.kind0);
            EXPECT_EQ(kinds["Kind1"], c.kind1);
            EXPECT_EQ(xs.size(), size_t(c.kind0 + c.kind1)) << "a spawn point carries one target";
            auto& mc = ts.get<MissionController>("Missions/M0");
            EXPECT_EQ(mc.RandomPostions.size(), size_t(c.points));
            int taken = 0;
            // The flags add up to the number of taken points: 3 of 9 for "[2, 1]" on nine points.
            for (int a : mc.isallocated) taken += a;
            EXPECT_EQ(taken, c.kind0 + c.kind1);
            // The switches run whatever was placed.
            EXPECT_TRUE(ts.object("Scenery/CampM0").activeSelf());
            EXPECT_FALSE(ts.object("Scenery/TreesM0").activeSelf());
        }
    }
}

TEST_F(Missions, TheHunterGoesOnTheMissionsStartPoint) {
    // Level 17 is mission 2 (17 - 15). The scene's hunter is inactive until ActiveMainPlayer puts
    // it on the start.
    GlobalScripts::CurrLevelIndex = 17;
    TestScene ts(scene(2, 4, "[1]", 1), installForGame);
    ts.step();
    auto& mc = ts.get<MissionController>("Missions/M2");
    // PlayerPosNo 1 is the second entry, so a shorter list has to stop the test here.
    ASSERT_EQ(mc.PlayerPostions.size(), 2u);
    mc.ActiveMainPlayer(&ts.object("Hunter"));
    const Transform& hunter = ts.object("Hunter").transform();
    EXPECT_TRUE(ts.object("Hunter").activeSelf());
    EXPECT_NEAR(glm::distance(hunter.position(), vec3(3, 4, -7)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::eulerAngles(hunter.rotation()).y, glm::radians(90.0f), 1e-3f);
    EXPECT_EQ(mc.MainPlayer.get(), &ts.object("Hunter"));
    // An inactive mission has collected no start points and leaves the hunter alone.
    ts.get<MissionController>("Missions/M3").ActiveMainPlayer(&ts.object("Hunter"));
    EXPECT_NEAR(glm::distance(hunter.position(), vec3(3, 4, -7)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace ws::test
