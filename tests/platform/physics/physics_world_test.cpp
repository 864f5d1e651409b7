#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_types.h"
#include "platform/physics/rigid_body.h"

namespace ws {
namespace {

// Counts the colliders that enter its object's zone.
class ZoneCounter : public Component {
  public:
    std::vector<std::string> entered;
    void onZoneEnter(Collider& other) override { entered.push_back(other.object().name); }
};

// Pushes its body with a constant force every physics step.
class Pusher : public Component {
  public:
    vec3 force{0.0f};
    void onPhysicsStep() override { object().getComponent<RigidBody>()->addForce(force); }
};

// A scene built in code with the real Bullet world.
class PhysicsScene {
  public:
    PhysicsScene() {
        static const bool registered = [] {
            registerPhysicsTypes(Registry::global());
            Registry::global().add<ZoneCounter>("ZoneCounter");
            Registry::global().add<Pusher>("Pusher");
            return true;
        }();
        (void)registered;
        installPhysics(engine);
        building_ = engine.makeScene("Physics");
    }

    SceneObject& object(const std::string& name, vec3 position, int layer = 0) {
        SceneObject& o = building_ ? building_->createObject(name) : engine.scene().createObject(name);
        o.layer = layer;
        o.transform().setPosition(position);
        return o;
    }
    BoxCollider& box(const std::string& name, vec3 position, vec3 size, int layer = 0) {
        auto& b = object(name, position, layer).addComponent<BoxCollider>();
        b.size = size;
        return b;
    }
    void start() { engine.switchScene(std::move(building_)); }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) engine.frame(1.0f / 60.0f);
    }
    PhysicsWorld& world() { return *engine.scene().system<PhysicsWorld>(); }

    Engine engine;

  private:
    std::unique_ptr<Scene> building_;
};

// Three boxes on the +Z axis: the nearest on the ignore-ray layer, the middle one on layer 8.
class RayScene : public ::testing::Test {
  protected:
    void SetUp() override {
        s.box("Near", {0, 0, 5}, vec3(1), kIgnoreRaycastLayer);
        s.box("Mid", {0, 0, 10}, vec3(1), 8);
        s.box("Far", {0, 0, 15}, vec3(1), 0);
        s.start();
    }
    PhysicsScene s;
};

TEST_F(RayScene, RaycastReturnsTheNearestColliderOnTheMaskedLayers) {
    struct Case {
        uint32_t mask;
        const char* expected;
        float distance;
    } cases[] = {
        {kAllLayers, "Near", 4.5f},
        {kDefaultRaycastLayers, "Mid", 9.5f},
        {kDefaultRaycastLayers & ~(1u << 8), "Far", 14.5f},
    };
    for (const Case& c : cases) {
        auto hit = s.world().raycast({0, 0, 0}, {0, 0, 1}, 100, c.mask);
        ASSERT_TRUE(hit) << c.expected;
        EXPECT_EQ(hit->object->name, c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3);
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3);
        EXPECT_NEAR(hit->normal.z, -1, 1e-3) << "the normal faces the ray";
        EXPECT_EQ(&hit->collider->object(), hit->object);
    }
    EXPECT_FALSE(s.world().raycast({0, 0, 0}, {0, 0, 1}, 4.0f, kAllLayers)) << "too short to reach";
    EXPECT_FALSE(s.world().raycast({0, 0, 0}, {0, 0, -1}, 100, kAllLayers)) << "nothing behind";
}

TEST_F(RayScene, RaycastAllReturnsEveryColliderOnceWithItsOwnDistance) {
    auto hits = s.world().raycastAll({0, 0, 0}, {0, 0, 2}, 100, kAllLayers);
    std::set<std::string> names;
    for (auto& h : hits) {
        names.insert(h.object->name);
        EXPECT_NEAR(h.distance, h.object->transform().position().z - 0.5f, 1e-3);
    }
    EXPECT_EQ(hits.size(), 3u);
    EXPECT_EQ(names, (std::set<std::string>{"Near", "Mid", "Far"}));
    EXPECT_EQ(Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 100).size(), 2u)
        << "the free function uses the default layers";
}

// All hits come ordered by where the ray leaves each collider, farthest first: the list ends
// with the innermost collider of the first nest the ray crosses, never the wall behind it.
TEST(PhysicsRays, RaycastAllEndsWithTheFirstColliderTheRayLeaves) {
    PhysicsScene s;
    s.box("Body", {0, 0, 10}, vec3(2));
    s.object("Heart", {0, 0, 10.2f}).addComponent<SphereCollider>().radius = 0.3f;
    auto& lung = s.object("Lung", {0, -0.6f, 10}).addComponent<CapsuleCollider>();
    lung.radius = 0.2f;
    lung.height = 1.2f;
    lung.direction = 0;  // along X
    s.box("Wall", {0, 0, 30}, vec3(10, 10, 1));
    s.start();
    struct Case {
        vec3 from;
        const char* last;
        size_t count;
    } cases[] = {
        {{0, 0, 0}, "Heart", 3},     // body, heart, wall
        {{0, 0.8f, 0}, "Body", 2},   // over the heart: body, wall
        {{0, -0.6f, 0}, "Lung", 3},  // body, lung, wall
        {{0, 0, 9.5f}, "Heart", 2},  // from inside the body, which it does not hit
        {{0, 0, 20}, "Wall", 1},
    };
    for (const Case& c : cases) {
        const auto hits = s.world().raycastAll(c.from, {0, 0, 1}, 2000, kAllLayers);
        ASSERT_EQ(hits.size(), c.count) << c.last;
        EXPECT_EQ(hits.back().object->name, c.last);
        EXPECT_EQ(hits.front().object->name, "Wall") << c.last;
    }
}

TEST(PhysicsZones, ReportOneEntryPerEnteringCollider) {
    PhysicsScene s;
    BoxCollider& zone = s.box("Zone", {0, 0, 0}, vec3(4));
    zone.isTrigger = true;
    auto& counter = zone.object().addComponent<ZoneCounter>();
    s.box("Resident", {0, 0, 0}, vec3(0.5f));  // static inside a static zone: never an entry
    s.box("Ground", {0, -3, 0}, {20, 1, 20});

    auto& falling = s.object("Falling", {0, 6, 0}).addComponent<SphereCollider>();
    falling.object().addComponent<RigidBody>();
    BoxCollider& carried = s.box("Carried", {8, 0, 0}, vec3(1));
    auto& walker = s.object("Walker", {-8, 0, 0}).addComponent<CharacterController>();
    s.start();

    for (int i = 0; i < 120; ++i) {
        // The carried box and the walker cross into the zone and stay there.
        const float x = std::max(0.0f, 8.0f - float(i) * 0.2f);
        carried.transform().setPosition({x, 0, 0});
        if (walker.transform().position().x < -1) walker.move({0.2f, 0, 0});
        s.step(1);
    }
    std::vector<std::string> got = counter.entered;
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"Carried", "Falling", "Walker"}));

    // Leaving and coming back is a new entry.
    carried.setEnabled(false);
    s.step(2);
    carried.setEnabled(true);
    s.step(2);
    EXPECT_EQ(std::count(counter.entered.begin(), counter.entered.end(), "Carried"), 2);
}

// An animal's hit zones ride on it over the ground: they overlap each other, the animal's own
// body and the terrain all the time, and only a solid thing that moves into them is an entry.
TEST(PhysicsZones, ACarriedZoneMeetsNeitherZonesNorTheGroundNorItsOwnObjectTree) {
    PhysicsScene s;
    s.box("Ground", {0, -1, 0}, {40, 2, 40});
    SceneObject& animal = s.object("Animal", {-8, 0.5f, 0});
    animal.addComponent<CharacterController>();
    std::vector<ZoneCounter*> zones;
    for (const char* name : {"Head", "Body"}) {
        SceneObject& z = s.object(name, {-8, 0.5f, 0});
        z.transform().setParent(&animal.transform());
        z.addComponent<BoxCollider>().isTrigger = true;
        z.getComponent<BoxCollider>()->size = vec3(2);
        zones.push_back(&z.addComponent<ZoneCounter>());
    }
    s.box("Fence", {0, 0.5f, 0}, {0.2f, 1, 4});  // static: the zones pass through it unannounced
    auto& walker = s.object("Walker", {8, 0.5f, 0}).addComponent<CharacterController>();
    s.start();
    for (int i = 0; i < 80; ++i) {
        animal.transform().setPosition({std::min(-8.0f + float(i) * 0.2f, 7.0f), 0.5f, 0});
        s.step(1);
    }
    (void)walker;
    for (ZoneCounter* z : zones)
        EXPECT_EQ(z->entered, std::vector<std::string>{"Walker"}) << z->object().name;
}

// A moving zone that keeps still for a while (a grazing animal's, one nobody sees) rests: a walker
// stepping into it is still an entry, and once it moves rays find it where it went, not where it was.
TEST(PhysicsZones, AZoneAtRestStillMeetsAWalkerAndRaysFollowItWhenItMoves) {
    PhysicsScene s;
    BoxCollider& zone = s.box("Zone", {0, 0, 0}, vec3(2));
    zone.isTrigger = true;
    auto& counter = zone.object().addComponent<ZoneCounter>();
    auto& walker = s.object("Walker", {-6, 0, 0}).addComponent<CharacterController>();
    s.start();
    s.step(1);
    zone.transform().setPosition({0.5f, 0, 0});  // it moves: kinematic from now on
    s.step(60);
    ASSERT_TRUE(counter.entered.empty());
    for (int i = 0; i < 60 && walker.transform().position().x < -0.5f; ++i) {
        walker.move({0.1f, 0, 0});
        s.step(1);
    }
    EXPECT_EQ(counter.entered, std::vector<std::string>{"Walker"});

    for (float x : {20.0f, -20.0f}) {
        s.step(60);
        zone.transform().setPosition({x, 0, 0});
        s.step(1);
        const auto hit = s.world().raycast({x, 5, 0}, {0, -1, 0}, 10);
        ASSERT_TRUE(hit) << x;
        EXPECT_EQ(hit->object->name, "Zone");
        EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
        EXPECT_FALSE(s.world().raycast({-x, 5, 0}, {0, -1, 0}, 10)) << "where it was";
    }
}

TEST(PhysicsBodies, AForceAcceleratesABodyAsFEqualsMA) {
    PhysicsScene s;
    SceneObject& o = s.object("Body", {0, 10, 0});
    o.addComponent<SphereCollider>();
    RigidBody& rb = o.addComponent<RigidBody>();
    rb.mass = 2;
    rb.useGravity = false;
    rb.drag = 0;
    o.addComponent<Pusher>().force = {10, 0, 0};
    s.start();
    const float fixed = s.engine.clock.fixedDeltaTime;
    // One second of game time in frames of exactly one physics step.
    for (int i = 0; i < 50; ++i) s.engine.frame(fixed);
    // a = F / m = 5 m/s², so after 1 s: v = 5 m/s, x = a t² / 2 = 2.5 m (plus half a step's worth
    // of the stepping error).
    EXPECT_NEAR(rb.velocity().x, 5.0f, 0.05f);
    EXPECT_NEAR(o.transform().position().x, 2.5f, 0.08f);
    EXPECT_NEAR(o.transform().position().y, 10.0f, 1e-3) << "no gravity";
}

TEST(PhysicsBodies, ImpulsesAndVelocityChangesActAtOnce) {
    struct Case {
        ForceMode mode;
        float amount;
        float expectedVelocity;
    } cases[] = {{ForceMode::Impulse, 10, 5}, {ForceMode::VelocityChange, 10, 10}};
    for (const Case& c : cases) {
        PhysicsScene s;
        SceneObject& o = s.object("Body", {0, 0, 0});
        o.addComponent<SphereCollider>();
        RigidBody& rb = o.addComponent<RigidBody>();
        rb.mass = 2;
        rb.useGravity = false;
        s.start();
        rb.addForce({0, 0, c.amount}, c.mode);
        EXPECT_NEAR(rb.velocity().z, c.expectedVelocity, 1e-4);
        s.step(30);
        EXPECT_NEAR(rb.velocity().z, c.expectedVelocity, 1e-3) << "no drag, nothing in the way";
    }
}

TEST(PhysicsBodies, AFallingBodyComesToRestOnTheGroundAndReportsTheContact) {
    PhysicsScene s;
    s.box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& o = s.object("Crate", {0, 3, 0});
    o.addComponent<BoxCollider>();
    o.addComponent<RigidBody>();
    struct Hits : Component {
        std::vector<std::string> names;
        void onCollide(const Collision& c) override { names.push_back(c.object->name); }
    };
    static bool once = (Registry::global().add<Hits>("PhysicsTestHits"), true);
    (void)once;
    Hits& hits = o.addComponent<Hits>();
    s.start();
    s.step(180);
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(hits.names, (std::vector<std::string>{"Ground"}));
}

// A height field rising 1 m in 4 along +Z (14 degrees) with a wall across it.
TEST(PhysicsCharacter, ClimbsAGentleSlopeStopsAtAWallAndStandsOnTheGround) {
    PhysicsScene s;
    auto& terrain = s.object("Terrain", {0, 0, 0}).addComponent<TerrainCollider>();
    terrain.resolution = 33;
    terrain.size = 32;
    for (int z = 0; z < 33; ++z)
        for (int x = 0; x < 33; ++x) terrain.heights.push_back(float(z) * 0.25f);
    s.box("Wall", {16, 5, 20.5f}, {10, 10, 1});
    auto& cc = s.object("Walker", {16, 1 + 1.2f, 4}).addComponent<CharacterController>();
    cc.radius = 0.4f;
    cc.height = 2.0f;
    s.start();

    float lastY = cc.transform().position().y;
    int climbedFrames = 0;
    for (int i = 0; i < 360; ++i) {
        cc.move(vec3(0, -9.81f / 60.0f, 3.0f / 60.0f));
        s.step(1);
        const float y = cc.transform().position().y;
        if (y > lastY + 1e-4f) ++climbedFrames;
        lastY = y;
    }
    const vec3 p = cc.transform().position();
    EXPECT_GT(climbedFrames, 100) << "it walked up the slope";
    EXPECT_NEAR(p.z, 20.0f - cc.radius, 0.05f) << "stopped at the wall";
    EXPECT_NEAR(p.x, 16.0f, 1e-3);
    EXPECT_NEAR(p.y - cc.height / 2, terrain.heightAt(p.x, p.z), 0.05f) << "feet on the ground";
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(glm::length(cc.velocity()), 0.0f, 0.05f) << "pressing against the wall goes nowhere";

    // Lifted clear of the ground, it falls and is no longer grounded.
    cc.transform().setPosition(p + vec3(0, 3, -2));
    cc.move(vec3(0, -0.1f, 0));
    EXPECT_FALSE(cc.isGrounded());
}

// Down the same kind of slope, the walk keeps to the ground every step instead of leaving it.
TEST(PhysicsCharacter, WalksDownASlopeWithoutLeavingTheGround) {
    PhysicsScene s;
    auto& terrain = s.object("Terrain", {0, 0, 0}).addComponent<TerrainCollider>();
    terrain.resolution = 33;
    terrain.size = 32;
    for (int z = 0; z < 33; ++z)
        for (int x = 0; x < 33; ++x) terrain.heights.push_back(float(z) * 0.25f);
    auto& cc = s.object("Walker", {16, 7 + 1.2f, 28}).addComponent<CharacterController>();
    cc.radius = 0.4f;
    s.start();
    int airborne = 0;
    for (int i = 0; i < 240; ++i) {
        cc.move(vec3(0, -9.81f / 60.0f, -3.0f / 60.0f));
        s.step(1);
        if (i > 30 && !cc.isGrounded()) ++airborne;
    }
    const vec3 p = cc.transform().position();
    EXPECT_EQ(airborne, 0);
    EXPECT_LT(p.z, 18.0f) << "it walked down";
    EXPECT_NEAR(p.y - cc.height / 2, terrain.heightAt(p.x, p.z), 0.05f) << "feet on the ground";
}

// Out in the open a controller finds the ground from the height field's grid; beside another
// collider it sweeps its capsule through the triangles. Both must agree on where it comes to rest,
// on crests, in hollows, on grid corners and edges.
TEST(PhysicsCharacter, RestsOnTerrainAlikeInTheOpenAndBesideAnotherCollider) {
    PhysicsScene s;
    auto& terrain = s.object("Terrain", {-32, -5, -32}).addComponent<TerrainCollider>();
    terrain.resolution = 33;
    terrain.size = 64;
    for (int z = 0; z < 33; ++z)
        for (int x = 0; x < 33; ++x)
            terrain.heights.push_back(2.5f * std::sin(float(x) * 0.7f) * std::cos(float(z) * 0.5f) +
                                      0.3f * float(x % 3));
    auto& cc = s.object("Walker", {0, 20, 0}).addComponent<CharacterController>();
    cc.radius = 0.4f;
    cc.height = 1.8f;
    BoxCollider& post = s.box("Post", {0, 0, 0}, {0.5f, 4, 0.5f});
    s.start();
    post.object().setActive(false);

    const vec2 spots[] = {{0, 0}, {2, 2}, {-7.3f, 4.1f}, {5.5f, -9}, {11, 13.7f}, {-20.2f, -3}, {3, 1}};
    for (const vec2 spot : spots) {
        const float ground = terrain.heightAt(spot.x + 32, spot.y + 32) - 5;
        vec3 rest[2];
        bool grounded[2];
        for (int beside = 0; beside < 2; ++beside) {
            // The post stands 1 cm behind the capsule: inside the bounds a sweep looks at, and
            // never in its way as the walker drops and steps away from it.
            post.transform().setPosition({spot.x, ground, spot.y - cc.radius - 0.26f});
            post.object().setActive(beside == 1);
            cc.transform().setPosition({spot.x, ground + 2.5f, spot.y});
            cc.move({0, -4, 0});
            cc.move({0, -0.16f, 0.06f});
            rest[beside] = cc.transform().position();
            grounded[beside] = cc.isGrounded();
        }
        EXPECT_TRUE(grounded[0] && grounded[1]) << spot.x << ", " << spot.y;
        EXPECT_NEAR(rest[0].x, rest[1].x, 0.003f) << spot.x << ", " << spot.y;
        EXPECT_NEAR(rest[0].z, rest[1].z, 0.003f) << spot.x << ", " << spot.y;
        EXPECT_NEAR(rest[0].y, rest[1].y, 0.003f) << spot.x << ", " << spot.y;
    }
}

// A 2 km shot meets a surface just beyond its start as exactly as one far off, face on or at a
// grazing angle, on every simple shape.
TEST(PhysicsRays, LongRaysHitNearAndFarCollidersAtTheirTrueDistance) {
    enum Shape { Box, Sphere, CapsuleSide, CapsuleEnd };
    struct Case {
        Shape shape;
        float distance;   // metres from the ray's start to the surface
        float incidence;  // degrees between the ray and the surface
    } cases[] = {
        {Box, 0.02f, 90},
        {Box, 0.05f, 90},
        {Box, 1, 90},
        {Box, 500, 90},
        {Box, 0.02f, 12},
        {Box, 0.05f, 12},
        {Box, 1, 12},
        {Box, 500, 12},
        {Sphere, 0.02f, 12},
        {Sphere, 500, 90},
        {CapsuleSide, 0.02f, 12},
        {CapsuleSide, 500, 90},
        {CapsuleEnd, 0.05f, 30},
        {CapsuleEnd, 1, 90},
    };
    const vec3 origin(123.4f, 11.7f, -87.2f);  // out on a level, away from the world's origin
    const vec3 dir = glm::normalize(vec3(0.3f, -0.05f, 1));
    const vec3 side = glm::normalize(glm::cross(dir, kUp));
    for (const Case& c : cases) {
        PhysicsScene s;
        const float a = glm::radians(c.incidence);
        const vec3 normal = glm::normalize(-dir * std::sin(a) + side * std::cos(a));  // facing the ray
        const vec3 surface = origin + dir * c.distance;
        SceneObject& o = s.object("Target", surface);
        if (c.shape == Box) {
            o.transform().setPositionAndRotation(surface - normal * 0.15f, lookRotation(-normal, kUp));
            o.addComponent<BoxCollider>().size = {4, 4, 0.3f};
        } else if (c.shape == Sphere) {
            o.transform().setPosition(surface - normal * 0.25f);
            o.addComponent<SphereCollider>().radius = 0.25f;
        } else {
            auto& cap = o.addComponent<CapsuleCollider>();
            cap.radius = 0.3f;
            cap.height = 2;
            // Its axis across the ray for a hit on the side, along the normal for one on the end.
            const vec3 axis = c.shape == CapsuleSide ? glm::normalize(glm::cross(normal, dir)) : normal;
            const vec3 centre = c.shape == CapsuleSide ? surface - normal * 0.3f : surface - normal * 1.0f;
            o.transform().setPositionAndRotation(centre, glm::rotation(kUp, axis));
        }
        s.start();
        const std::string what = std::to_string(int(c.shape)) + " at " + std::to_string(c.distance) + " m, " +
                                 std::to_string(int(c.incidence)) + " degrees";
        const auto hit = s.world().raycast(origin, dir, 2000);
        ASSERT_TRUE(hit) << what;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << what;
        EXPECT_GT(glm::dot(hit->normal, normal), 0.999f) << what;
        const auto all = s.world().raycastAll(origin, dir, 2000);
        ASSERT_EQ(all.size(), 1u) << what;
        EXPECT_NEAR(all[0].distance, c.distance, 1e-3f) << what;
    }
}

// The aiming ray starts inside the hunter's own capsule and must not stop there.
TEST(PhysicsRays, RaysStartingInsideAColliderPassThroughIt) {
    PhysicsScene s;
    s.box("Box", {0, 0, 0}, vec3(1));
    s.object("Ball", {5, 0, 0}).addComponent<SphereCollider>();
    s.object("Hunter", {10, 0, 0}).addComponent<CharacterController>();
    s.box("Far", {0, 0, 50}, {40, 10, 1});
    s.start();
    for (const vec3 start : {vec3(0.1f, 0.2f, 0), vec3(5.1f, 0.1f, 0.2f), vec3(10, 0.6f, 0.1f)}) {
        const auto hit = s.world().raycast(start, {0, 0, 1}, 2000);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object->name, "Far") << start.x;
        EXPECT_EQ(s.world().raycastAll(start, {0, 0, 1}, 2000).size(), 1u) << start.x;
    }
}

}  // namespace
}  // namespace ws
