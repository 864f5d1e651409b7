#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_world.h"
#include "platform/nav/register_types.h"
#include "platform/physics/colliders.h"
#include "platform/physics/register_types.h"

namespace ws {
namespace {

// A 40 × 40 m floor with a wall across the middle (x -8..8 at z 0), loaded as the game loads a
// scene: built, prepared (the navmesh), then switched to.
class NavScene : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool registered = [] {
            registerPhysicsTypes(Registry::global());
            registerNavTypes(Registry::global());
            return true;
        }();
        (void)registered;
        installNav(engine);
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
    EXPECT_GT(glm::distance(vec3(p.x, 0, p.z), goal), 0.5f) << "it stopped short rather than walking onto the goal";
    EXPECT_NEAR(glm::length(a.velocity()), 0.0f, 0.05f);
    EXPECT_NEAR(p.y, 0.0f, 0.3f) << "feet on the floor";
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

}  // namespace
}  // namespace ws
