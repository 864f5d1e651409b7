#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_bounds.h"
#include "platform/nav/nav_world.h"
#include "platform/nav/register_types.h"
#include "platform/physics/colliders.h"
#include "platform/physics/register_types.h"

namespace ws {
namespace {

void registerTypes() {
    static const bool registered = [] {
        registerPhysicsTypes(Registry::global());
        registerNavTypes(Registry::global());
        return true;
    }();
    (void)registered;
}

// A 40 × 40 m floor with a wall across the middle (x -8..8 at z 0), loaded as the game loads a
// scene: built, prepared (the navmesh), then switched to.
class NavScene : public ::testing::Test {
  protected:
    void SetUp() override {
        registerTypes();
        installNav(engine);
        freshScene();
    }
    void freshScene() {
        scene_ = engine.makeScene("Nav");
        box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        box("Wall", {0, 1.5f, 0}, {16, 3, 1});
    }
    void box(const char* name, vec3 at, vec3 size) {
        SceneObject& o = scene_->createObject(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().size = size;
    }
    NavAgent& agent(vec3 at) {
        SceneObject& o = scene_->createObject("Agent");
        o.transform().setPosition(at);
        return o.addComponent<NavAgent>();
    }
    void load() {
        scene_->prepareSystems();
        engine.switchScene(std::move(scene_));
        ASSERT_TRUE(engine.scene().system<NavWorld>()->hasNavMesh());
    }

    Engine engine;
    std::unique_ptr<Scene> scene_;
};

TEST_F(NavScene, AgentGoesRoundAnObstacleAndStopsWithinItsStoppingDistance) {
    NavAgent& a = agent({0, 0, -8});
    a.stoppingDistance = 1.5f;
    load();
    const vec3 goal(0, 0, 8);
    a.setDestination(goal);
    float widest = 0;
    for (int i = 0; i < 60 * 20; ++i) {
        engine.frame(1.0f / 60.0f);
        widest = std::max(widest, std::abs(a.transform().position().x));
    }
    const vec3 p = a.transform().position();
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_TRUE(a.hasPath());
    EXPECT_GT(widest, 8.0f) << "it went round the end of the wall";
    EXPECT_GT(p.z, 0.5f) << "it is past the wall";
    EXPECT_LE(glm::distance(vec3(p.x, 0, p.z), goal), a.stoppingDistance + 0.05f);
    EXPECT_GT(glm::distance(vec3(p.x, 0, p.z), goal), 0.5f)
        << "it stopped short rather than walking onto the goal";
    EXPECT_NEAR(glm::length(a.velocity()), 0.0f, 0.05f);
    EXPECT_NEAR(p.y, 0.0f, 0.3f) << "feet on the floor";
}

// A stopped agent comes to rest and stays there, its transform untouched, still saying how far its
// way is; resumed, it goes on to the same destination.
TEST_F(NavScene, AStoppedAgentRestsKeepsItsWayAndGoesOnWhenResumed) {
    NavAgent& a = agent({0, 0, -8});
    a.stoppingDistance = 1.5f;
    load();
    const vec3 goal(0, 0, 8);
    a.setDestination(goal);
    for (int i = 0; i < 90; ++i) engine.frame(1.0f / 60.0f);
    a.stop();
    for (int i = 0; i < 120; ++i) engine.frame(1.0f / 60.0f);
    const vec3 rest = a.transform().position();
    const uint64_t version = a.transform().version();
    const float remaining = a.remainingDistance();
    for (int i = 0; i < 180; ++i) engine.frame(1.0f / 60.0f);
    EXPECT_EQ(a.transform().position(), rest);
    EXPECT_EQ(a.transform().version(), version) << "an agent at rest leaves its transform alone";
    EXPECT_EQ(glm::length(a.velocity()), 0.0f);
    EXPECT_TRUE(a.hasPath());
    EXPECT_EQ(a.remainingDistance(), remaining);
    EXPECT_GT(remaining, 5.0f);
    a.resume();
    for (int i = 0; i < 60 * 20; ++i) engine.frame(1.0f / 60.0f);
    const vec3 p = a.transform().position();
    EXPECT_LE(glm::distance(vec3(p.x, 0, p.z), goal), a.stoppingDistance + 0.05f);
    EXPECT_TRUE(a.hasPath());
}

// An agent held on three frames of four stands where it is while held, and each frame it moves it
// catches up with the time it sat out: it keeps up with one that moves every frame.
TEST_F(NavScene, AHeldAgentStandsStillThenCatchesUpWithTheTimeItSatOut) {
    NavAgent& every = agent({-14, 0, -15});
    NavAgent& held = agent({14, 0, -15});
    load();
    every.setDestination({-14, 0, 15});
    held.setDestination({14, 0, 15});
    engine.frame(1.0f / 60.0f);
    const float start = every.transform().position().z;
    ASSERT_FLOAT_EQ(held.transform().position().z, start);
    for (int i = 1; i <= 120; ++i) {
        held.held = i % 4 != 0;
        const vec3 before = held.transform().position();
        engine.frame(1.0f / 60.0f);
        if (held.held) {
            EXPECT_EQ(held.transform().position(), before) << "frame " << i;
        } else if (i > 60) {  // under way: four frames' walk at once
            EXPECT_GT(held.transform().position().z, before.z + 0.15f) << "frame " << i;
        }
    }
    const float walked = every.transform().position().z - start;
    EXPECT_GT(walked, 4.0f);
    EXPECT_NEAR(held.transform().position().z - start, walked, 0.05f * walked);
}

// A fence across the whole floor, switched on after the scene loaded (as a level switches on its
// scenery): only once the navmesh round it is rebuilt does it stop an agent walking through it.
TEST_F(NavScene, SceneryShownAfterLoadingBlocksTheWayOnceItsGroundIsRebuilt) {
    for (const bool rebuild : {false, true}) {
        if (rebuild) freshScene();
        box("Fence", {0, 1.5f, 3}, {40, 3, 1});
        SceneObject& fence = *scene_->find("Fence");
        fence.setActive(false);
        NavAgent& a = agent({0, 0, -8});
        load();
        fence.setActive(true);
        if (rebuild) {
            EXPECT_GT(engine.scene().system<NavWorld>()->rebuildAround(fence), 0);
        }
        a.setDestination({0, 0, 10});
        for (int i = 0; i < 60 * 25; ++i) engine.frame(1.0f / 60.0f);
        if (rebuild) {
            EXPECT_LT(a.transform().position().z, 2.5f) << "it stops at the fence";
        } else {
            EXPECT_GT(a.transform().position().z, 8.0f) << "the old navmesh still runs through it";
        }
    }
}

TEST_F(NavScene, AgentOffTheMeshOrWithNoWayStaysPutAndSaysSo) {
    NavAgent& off = agent({100, 0, 100});
    NavAgent& stranded = agent({5, 0, -5});
    load();
    off.setDestination({0, 0, 8});
    stranded.setDestination({0, 50, 300});  // nowhere near the mesh
    for (int i = 0; i < 120; ++i) engine.frame(1.0f / 60.0f);
    EXPECT_FALSE(off.isOnNavMesh());
    EXPECT_FALSE(off.hasPath());
    EXPECT_EQ(off.transform().position(), vec3(100, 0, 100));
    EXPECT_TRUE(stranded.isOnNavMesh());
    EXPECT_FALSE(stranded.hasPath());
    EXPECT_NEAR(glm::distance(stranded.transform().position(), vec3(5, 0, -5)), 0.0f, 0.3f);
    EXPECT_TRUE(std::isinf(stranded.remainingDistance()));
}

TEST_F(NavScene, APathGoesRoundTheWallAndAnUnreachableGoalEndsNearestIt) {
    // A pen closed on every side stands in for a place that cannot be walked to.
    box("PenN", {14, 1.5f, 18}, {6, 3, 0.6f});
    box("PenS", {14, 1.5f, 12}, {6, 3, 0.6f});
    box("PenE", {17, 1.5f, 15}, {0.6f, 3, 6});
    box("PenW", {11, 1.5f, 15}, {0.6f, 3, 6});
    load();
    const NavWorld& nav = *engine.scene().system<NavWorld>();
    const std::vector<vec3> way = nav.findPath({0, 0, -8}, {0, 0, 8});
    ASSERT_GE(way.size(), 3u) << "a straight line would cross the wall";
    EXPECT_NEAR(glm::distance(way.front(), vec3(0, 0, -8)), 0, 0.3f);
    EXPECT_NEAR(glm::distance(way.back(), vec3(0, 0, 8)), 0, 0.3f);
    float widest = 0;
    for (const vec3& c : way) widest = std::max(widest, std::abs(c.x));
    EXPECT_GT(widest, 7.9f) << "round the end of the wall";
    // Every leg clears the wall: none crosses z = 0 between its ends.
    for (size_t i = 1; i < way.size(); ++i) {
        const vec3 a = way[i - 1], b = way[i];
        if ((a.z < 0) != (b.z < 0)) {
            const float x = a.x + (b.x - a.x) * (0 - a.z) / (b.z - a.z);
            EXPECT_GT(std::abs(x), 7.9f) << "leg " << i;
        }
    }
    const std::vector<vec3> penned = nav.findPath({0, 0, -8}, {14, 0, 15});
    ASSERT_FALSE(penned.empty());
    EXPECT_GT(glm::distance(penned.back(), vec3(14, 0, 15)), 2.5f) << "not inside the pen";
    EXPECT_LT(glm::distance(penned.back(), vec3(14, 0, 15)), 5.0f) << "but next to it";
    EXPECT_TRUE(nav.findPath({100, 0, 100}, {0, 0, 8}).empty()) << "a start off the mesh";
}

// A 40 m square of ground, 1 m between grid points: an even 6 degree slope up to z = 20, a bank
// of 48 degrees rising 2.2 m to z = 22, and a flat top beyond it.
float bankHeight(float z) {
    if (z <= 20) return z * 0.1f;
    if (z <= 22) return 2.0f + (z - 20) * 1.1f;
    return 4.2f;
}

TEST(NavTerrain, MeshFollowsAHeightFieldAndLeavesOutGroundTooSteepToWalk) {
    registerTypes();
    for (float detail : {3.0f, 0.0f}) {  // 0: heights from the polygons alone
        Engine engine;
        installNav(engine);
        auto scene = engine.makeScene("Terrain");
        auto& t = scene->createObject("Terrain").addComponent<TerrainCollider>();
        t.resolution = 41;
        t.size = 40;
        for (int z = 0; z < t.resolution; ++z)
            for (int x = 0; x < t.resolution; ++x) t.heights.push_back(bankHeight(float(z)));
        NavWorld& nav = *scene->system<NavWorld>();
        nav.settings.detailSampleDistance = detail;
        nav.settings.cellSize = 0.1f;  // fine enough that the slope limit, not the climb, rules out the bank
        ASSERT_TRUE(nav.build()) << detail;
        for (float z : {3.0f, 10.0f, 17.0f, 26.0f, 35.0f}) {
            auto p = nav.nearestPoint({20, bankHeight(z), z}, {0.5f, 1, 0.5f});
            ASSERT_TRUE(p) << "walkable at z " << z << ", detail " << detail;
            EXPECT_NEAR(p->y, bankHeight(z), 0.25f) << "on the ground at z " << z << ", detail " << detail;
        }
        auto onBank = nav.nearestPoint({20, bankHeight(21), 21}, {3, 3, 3});
        ASSERT_TRUE(onBank);
        EXPECT_TRUE(onBank->z < 20.5f || onBank->z > 21.5f) << "the bank itself is no ground: " << onBank->z;
    }
}

// Agents walking over rolling hills, 192 m across (three tiles each way, with wide open polygons
// where nothing stands in the way), keep their feet on the ground: within 40 cm at every step and
// 20 cm on average. A voxel column stands as high as the ground rises in it, rounded up, so the
// mesh keeps a little over the slopes.
TEST(NavTerrain, AgentsWalkingOverHillsKeepTheirFeetOnTheGround) {
    registerTypes();
    Engine engine;
    installNav(engine);
    auto scene = engine.makeScene("Hills");
    SceneObject& ground = scene->createObject("Terrain");
    ground.transform().setPosition({-96, 0, -96});
    auto& t = ground.addComponent<TerrainCollider>();
    t.resolution = 97;
    t.size = 192;
    for (int z = 0; z < t.resolution; ++z)
        for (int x = 0; x < t.resolution; ++x)
            t.heights.push_back(6 * std::sin(float(x) * 0.09f) * std::cos(float(z) * 0.07f) +
                                0.05f * float(x));
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 0.785f;
        const vec3 from(std::cos(a) * 80, 0, std::sin(a) * 80);
        SceneObject& o = scene->createObject("Agent");
        o.transform().setPosition({from.x, t.heightAt(from.x + 96, from.z + 96), from.z});
        agents.push_back(&o.addComponent<NavAgent>());
        agents.back()->setDestination(-from);
    }
    scene->prepareSystems();
    engine.switchScene(std::move(scene));
    float worst = 0, sum = 0;
    int samples = 0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        engine.frame(1.0f / 60.0f);
        if (frame % 30) continue;
        for (NavAgent* a : agents) {
            ASSERT_TRUE(a->isOnNavMesh());
            const vec3 p = a->transform().position();
            const float error = std::abs(p.y - t.heightAt(p.x + 96, p.z + 96));
            worst = std::max(worst, error);
            sum += error;
            ++samples;
        }
    }
    for (NavAgent* a : agents) EXPECT_LT(glm::length(a->destination() - a->transform().position()), 40.0f);
    EXPECT_LT(worst, 0.4f);
    EXPECT_LT(sum / float(samples), 0.2f);
}

// NavBounds keeps the navmesh to its disc: the floor inside is walkable to the edge, the floor
// beyond is not, and a way out there ends at the edge. The disc is part of what the cache is keyed
// by, so a wider one is built afresh.
TEST(NavBoundsTest, TheNavmeshEndsAtTheDiscAndAWiderDiscIsBuiltAfresh) {
    registerTypes();
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("ws_navbounds_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    for (float radius : {10.0f, 16.0f}) {
        Engine engine;
        installNav(engine, dir.string());
        auto scene = engine.makeScene("Bounded");
        SceneObject& floor = scene->createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().size = {60, 1, 60};
        SceneObject& centre = scene->createObject("Bounds");
        centre.transform().setPosition({5, 0, 0});
        centre.addComponent<NavBounds>().radius = radius;
        scene->prepareSystems();
        const NavWorld& nav = *scene->system<NavWorld>();
        ASSERT_TRUE(nav.hasNavMesh());
        EXPECT_FALSE(nav.lastBuildFromCache()) << radius;
        auto at = [&](float x, float z) {
            const auto p = nav.nearestPoint({x, 0, z}, {0.3f, 1, 0.3f});
            return p && glm::length(vec2(p->x - x, p->z - z)) < 0.05f;
        };
        EXPECT_TRUE(at(5, 0)) << radius;
        EXPECT_TRUE(at(5 + radius - 1.5f, 0)) << radius;
        EXPECT_TRUE(at(5, radius - 1.5f)) << radius;
        EXPECT_FALSE(at(5 + radius + 1, 0)) << radius;
        EXPECT_FALSE(at(-25, -25)) << radius;
        const std::vector<vec3> way = nav.findPath({5, 0, 0}, {28, 0, 0}, {30, 2, 30});
        ASSERT_FALSE(way.empty()) << radius;
        EXPECT_NEAR(way.back().x, 5 + radius, 1.0f) << "the way out ends at the edge, radius " << radius;
    }
    fs::remove_all(dir);
}

// A ground built once is read back from the cache at its next load, as the same mesh; a ground
// that changed, or a damaged file, is built afresh.
TEST(NavCache, ReadsBackTheSameMeshAndRebuildsWhenTheGroundChangesOrTheFileIsDamaged) {
    registerTypes();
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("ws_navcache_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    struct Load {
        float wallX;  // where the wall across the floor stands
        bool fromCache;
        bool damageFileFirst;
    };
    const Load loads[] = {
        {0, false, false}, {0, true, false}, {6, false, false}, {6, true, false}, {6, false, true}};
    std::vector<std::optional<vec3>> first;
    for (const Load& l : loads) {
        if (l.damageFileFirst)
            for (const auto& f : fs::directory_iterator(dir))
                fs::resize_file(f.path(), fs::file_size(f.path()) / 2);
        Engine engine;
        installNav(engine, dir.string());
        auto scene = engine.makeScene("Nav");
        for (auto [name, at, size] : {std::tuple{"Floor", vec3(0, -0.5f, 0), vec3(40, 1, 40)},
                                      std::tuple{"Wall", vec3(l.wallX, 1.5f, 0), vec3(16, 3, 1)}}) {
            SceneObject& o = scene->createObject(name);
            o.transform().setPosition(at);
            o.addComponent<BoxCollider>().size = size;
        }
        scene->prepareSystems();
        const NavWorld& nav = *scene->system<NavWorld>();
        ASSERT_TRUE(nav.hasNavMesh());
        EXPECT_EQ(nav.lastBuildFromCache(), l.fromCache) << "wall at " << l.wallX;
        // Along the wall's line, just off its middle: open floor is walkable right there.
        std::vector<std::optional<vec3>> points;
        std::vector<bool> open;
        for (float x = -15; x <= 15; x += 2.5f) {
            points.push_back(nav.nearestPoint({x, 0, 0.2f}, {0.3f, 2, 0.3f}));
            open.push_back(points.back() &&
                           glm::length(vec2(points.back()->x - x, points.back()->z - 0.2f)) < 0.05f);
        }
        EXPECT_FALSE(open[6]) << "under the wall at x 0";
        EXPECT_EQ(open[4], l.wallX != 0) << "x -5 is open floor once the wall has moved to x 6";
        if (l.wallX == 0 && first.empty()) first = points;
        if (l.wallX == 0) {
            EXPECT_EQ(points, first) << "the same mesh";
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ws
