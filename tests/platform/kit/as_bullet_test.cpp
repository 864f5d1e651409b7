// The bullet's flight: strikes in order nearest first, the two messages, and its removal.
#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "platform/kit/as_bullet.h"
#include "platform/kit/as_bullet_hiter.h"
#include "platform/kit/register_types.h"
#include "platform/physics/register_types.h"
#include "support/test_scene.h"

namespace ws::test {
namespace {

// Writes down the messages it receives, with the name of its object.
struct Listener : Component {
    // Shared by all listeners, so the order of messages across different objects can be compared.
    static std::vector<std::string> heard;
    void ApplyDamage(float d) { heard.push_back(object().name + " damage " + std::to_string(int(d))); }
    void DoHit() { heard.push_back("hit"); }
    static void reflect(TypeBuilder<Listener>& t) {
        t.op("ApplyDamage", &Listener::ApplyDamage).op("DoHit", &Listener::DoHit);
    }
};
std::vector<std::string> Listener::heard;

// Far is listed before Near, so striking in file order would fail the test. The bullet starts
// disabled, which lets a test set its fields before the flight begins.
const char* kLine = R"({"objects": [
  {"name": "Far", "position": [0, 0, 40], "components": [{"type": "BoxCollider", "isTrigger": true},
      {"type": "AS_BulletHiter"}, {"type": "Listener"}]},
  {"name": "Near", "position": [0, 0, 20], "components": [{"type": "BoxCollider", "isTrigger": true},
      {"type": "AS_BulletHiter"}, {"type": "Listener"}]},
  {"name": "Bullet", "components": [{"type": "AS_Bullet", "enabled": false, "DestroyWhenHit": false, "Damage": 25},
      {"type": "Listener"}]}]})";

class Flight : public ::testing::Test {
  protected:
    void SetUp() override {
        // A static's initializer runs once per process, so the types are added to the global
        // registry a single time, however many tests use the fixture.
        static const bool once = [] {
            registerPhysicsTypes(Registry::global());
            registerKitTypes(Registry::global());
            Registry::global().add<Listener>("Listener");
            return true;
        }();
        (void)once;
        Listener::heard.clear();
    }
};

TEST_F(Flight, StrikesNearestFirstWithBothMessages) {
    TestScene t(kLine, installPhysics);
    t.step();
    AS_Bullet& b = t.get<AS_Bullet>("Bullet");
    // From the origin the far zone at 40 is only 40 / 3000, about 0.013 seconds, away.
    b.MuzzleVelocity = 3000;  // both zones inside one step's stretch
    b.setEnabled(true);
    t.step(3);
    // The strike message goes before the damage, so a handler sees the zone a killing hit takes away.
    EXPECT_EQ(Listener::heard, (std::vector<std::string>{"hit", "Near damage 25", "hit", "Far damage 25"}));
    // With DestroyWhenHit false the first strike does not end the flight, so both zones count.
    EXPECT_EQ(b.hitCount(), 2);
}

TEST_F(Flight, DoesNothingUntilEnabledAndGoesAfterItsLifeTime) {
    TestScene t(kLine, installPhysics);
    t.run(1.0);
    EXPECT_EQ(t.object("Bullet").transform().position(), vec3(0.0f));
    t.object("Bullet").transform().setPosition({5, 0, 0});  // clear of the zones
    t.get<AS_Bullet>("Bullet").setEnabled(true);
    // The life time counts from enabling, not from loading: 3.9 seconds after the load the bullet
    // is still there, and 3.1 seconds after enabling it is gone.
    t.run(2.9);
    EXPECT_TRUE(t.scene().find("Bullet"));
    t.run(0.2);
    EXPECT_FALSE(t.scene().find("Bullet")) << "LifeTime 3 seconds";
}

TEST_F(Flight, StrikeEndsTheBulletThreeSecondsLater) {
    TestScene t(kLine, installPhysics);
    t.step();
    AS_Bullet& b = t.get<AS_Bullet>("Bullet");
    b.DestroyWhenHit = true;
    // Set well above three seconds, so that only the strike can explain the removal below.
    b.LifeTime = 10;
    b.setEnabled(true);
    t.run(0.1);
    EXPECT_EQ(Listener::heard, (std::vector<std::string>{"hit", "Near damage 25"}))
        << "done at the first strike";
    // The strike fell somewhere in the first 0.1 seconds, so the removal is due between 3.0 and
    // 3.1 seconds. The checks at 2.9 and 3.1 enclose it.
    t.run(2.8);
    EXPECT_TRUE(t.scene().find("Bullet"));
    t.run(0.2);
    EXPECT_FALSE(t.scene().find("Bullet"));
}

// An animal's zones nest: the bullet that meets the body strikes the heart its line passes through.
TEST_F(Flight, StrikesTheInnermostZoneOfATargetOnItsLine) {
    const char* scene = R"({"objects": [
      {"name": "Animal", "position": [0, 0, 20], "children": [
        {"name": "Body", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
            {"type": "AS_BulletHiter"}, {"type": "Listener"}]},
        {"name": "Heart", "position": [0, 0, 0.3], "components": [{"type": "SphereCollider", "isTrigger": true,
            "radius": 0.2}, {"type": "AS_BulletHiter"}, {"type": "Listener"}]}]},
      {"name": "Ground", "position": [0, 0, 40], "components": [{"type": "BoxCollider", "size": [10, 10, 1]}]},
      {"name": "Bullet", "components": [{"type": "AS_Bullet", "enabled": false, "Damage": 25},
          {"type": "Listener"}]}]})";
    // The body's front is at z 19 and the heart's at 20 + 0.3 - 0.2 = 20.1, so both lines meet the
    // body first. At height 0 the line goes on through the heart, which takes the strike in the
    // body's place. At 0.5 it passes above the heart's 0.2 radius but inside the body's half
    // height of 1, so the body keeps it.
    for (auto [height, struck] : {std::pair{0.0f, "Heart"}, std::pair{0.5f, "Body"}}) {
        // SetUp runs once for the whole test, so the second pass must empty the list itself.
        Listener::heard.clear();
        TestScene t(scene, installPhysics);
        t.object("Bullet").transform().setPosition({0, height, 0});
        t.get<AS_Bullet>("Bullet").setEnabled(true);
        t.run(0.1);
        EXPECT_EQ(Listener::heard, (std::vector<std::string>{"hit", std::string(struck) + " damage 25"}));
    }
}

}  // namespace
}  // namespace ws::test
