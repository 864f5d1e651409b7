// Predators and the hunter's health with the real physics: the swap to the charging model, the
// attack rhythm and reach, the attack zone, and the hunter's death failing the level.
#include <gtest/gtest.h>

#include "animals/ChangeAi.h"
#include "animals/DamageCharacter.h"
#include "animals/PrisonDogcontroller.h"
#include "hud/GamePlay_UI_Handler_B.h"
#include "platform/physics/colliders.h"
#include "platform/physics/register_types.h"
#include "platform/services/analytics.h"
#include "platform/ui/image.h"
#include "state/game_test.h"
#include "support/test_scene.h"

namespace ws::test {
namespace {

void installWithPhysics(Engine& e) {
    installForGame(e);
    installPhysics(e);
}

// Builds the scenes from text: scene() gives the hunter and the screen objects his death touches,
// and predator() gives a lion that can be appended to it.
class Predator : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        GlobalScripts::CurrLevelIndex = 6;
        Game_Controller_GZ1::Forest = true;
        // The template's 60 hp differs from the wounded animal's 25, so the swap test can tell
        // whether the wounds were carried over.
        writeTemplate("angry", "Angry", R"("components": [{"type": "DamageManager", "hp": 60}])");
    }
    // The hunter at the origin with his bar, the gameplay screen's failure panel and blood overlay,
    // and whatever `animals` adds.
    static std::string scene(const std::string& animals) {
        // The animals text is pasted straight after the last object, so unless it is empty it has
        // to begin with a comma.
        return R"({"objects": [
            {"name": "HUD", "tag": "GameController", "components": [{"type": "GamePlay_UI_Handler_B",
                "failedPanel": "@Failed", "BloodImage": "@Blood", "kills": [9,9,9,9,9,9,9,9,9,9,9,9,9,9,9]}]},
            {"name": "Failed", "active": false},
            {"name": "Blood", "active": false},
            {"name": "Bar", "children": [{"name": "Fill", "components": [{"type": "Image"}]}]},
            {"name": "Hunter", "tag": "Player", "components": [
                {"type": "CharacterController", "radius": 0.35, "height": 1.8, "centre": [0, 0.9, 0]},
                {"type": "DamageCharacter", "HealthBar": "@Bar/Fill:Image"}]})" +
               animals + "]}";
    }
    // A charging predator `z` metres in front of the hunter, facing him, its attack zone closed.
    static std::string predator(float z, float punchRate) {
        // Turned by 180 degrees, the lion's attack zone lies 1.2 m nearer the hunter than the lion
        // itself. At z = 1.5 its centre is at 0.3, and with a radius of 0.6 it overlaps the hunter
        // at the origin.
        return R"(, {"name": "Lion", "position": [0, 0, )" + std::to_string(z) +
               R"(], "rotation": [0, 180, 0],
            "components": [{"type": "NavAgent"}, {"type": "PrisonDogcontroller", "punchRate": )" +
               std::to_string(punchRate) + R"(, "enemycol": "@Lion/Attack:CapsuleCollider"}],
            "children": [{"name": "Attack", "position": [0, 0.6, 1.2], "components": [
                {"type": "CapsuleCollider", "enabled": false, "isTrigger": true, "direction": 0, "radius": 0.6,
                 "height": 2.0}, {"type": "damageGiver"}]}]})";
    }
    static int failures() {
        int n = 0;
        // rfind with position 0 matches only at the start of the name, so this counts the events
        // with that prefix, and each match adds 1.
        for (const AnalyticsEvent& e : analytics().events()) n += e.name.rfind("Forest_Levels_Fail", 0) == 0;
        return n;
    }
};

// The limit itself is outside: 24.9 m swaps the calm animal for the angry model, 25.0 m does not.
TEST_F(Predator, TurnsAggressiveInsideTwentyFiveMetresOnlyAndKeepsItsWounds) {
    for (float z : {24.9f, 25.0f}) {
        SCOPED_TRACE(z);
        TestScene ts(scene(R"(, {"name": "Calm", "position": [0, 0, )" + std::to_string(z) +
                           R"(], "components": [{"type": "DamageManager", "hp": 25},
                               {"type": "ChangeAi", "AggrasiveModel": "template:angry"}]})"),
                     installWithPhysics);
        ChangeAi& sw = ts.get<ChangeAi>("Calm");
        ts.step();
        const bool swapped = z < 25.0f;
        // After a swap the calm animal is gone and sw refers to a removed component, so its
        // distance is read only when no swap took place.
        if (!swapped) {
            EXPECT_FLOAT_EQ(sw.distance, z);
        }
        EXPECT_EQ(ts.scene().findByName("Calm") == nullptr, swapped);
        SceneObject* angry = ts.scene().findByName("Angry");
        ASSERT_EQ(angry != nullptr, swapped);
        if (angry) {
            EXPECT_EQ(angry->transform().position(), vec3(0, 0, z));
            // The 25 hp of the calm animal replace the 60 written in the template.
            EXPECT_EQ(angry->getComponent<DamageManager>()->hp, 25);
        }
    }
}

TEST_F(Predator, AttacksWithinTheStoppingDistanceItsEdgeIncluded) {
    struct Case {
        float z;
        bool inReach;
    };
    // At 2.0 m the predator still attacks, and one centimetre further it does not.
    for (Case c : {Case{1.5f, true}, Case{2.0f, true}, Case{2.01f, false}}) {
        SCOPED_TRACE(c.z);
        TestScene ts(scene(predator(c.z, 0.2f)), installWithPhysics);
        ts.step(20);
        auto& dog = ts.get<PrisonDogcontroller>("Lion");
        EXPECT_EQ(dog.canPunch, c.inReach);
        // rate gathers time toward the next attack and drops to 0 when one happens, so punch is
        // accepted as well in case the last frame was an attack.
        EXPECT_EQ(dog.rate > 0 || dog.punch, c.inReach);
    }
}

// With no waiting time an attack still needs some gathered time: one frame gathers it and the next
// one attacks.
TEST_F(Predator, PunchRateZeroAttacksEverySecondFrame) {
    TestScene ts(scene(predator(1.5f, 0.0f)), installWithPhysics);
    auto& dog = ts.get<PrisonDogcontroller>("Lion");
    ts.step();
    std::string pattern;
    for (int f = 0; f < 10; ++f) {
        ts.step();
        pattern += dog.rate == 0.0f ? 'A' : '.';  // an attack resets the gathered time
    }
    // Which of the two frames comes first depends on where the warm-up step left off, so both
    // phases are accepted, but the alternation must be strict.
    EXPECT_TRUE(pattern == "A.A.A.A.A." || pattern == ".A.A.A.A.A") << pattern;
}

TEST_F(Predator, EachAttackOpensItsZoneFromHalfASecondToOneAndAHalfAndHurtsTheHunterOnce) {
    // A punchRate of 1000 s keeps a second attack out of the test. The only one is forced by
    // pushing rate past that limit.
    TestScene ts(scene(predator(1.5f, 1000.0f)), installWithPhysics);
    auto& dog = ts.get<PrisonDogcontroller>("Lion");
    auto& hunter = ts.get<DamageCharacter>("Hunter");
    ts.step();
    dog.rate = 2000;  // the attack is due at the next frame
    ts.step();
    ASSERT_EQ(dog.rate, 0.0f);
    const double attacked = ts.engine.clock.time;
    struct Mark {
        double at;
        bool open;
        float health;
        bool blood;
    };
    // The marks lie 0.05 s either side of the opening at 0.5 s and the closing at 1.5 s, wide
    // enough for the single frame by which the loop may overshoot. Health stays at 90 from 0.55 to
    // 1.45 s, so the hunter is hurt once per attack and not once per frame in the zone.
    for (Mark m : {Mark{0.45, false, 100, false}, Mark{0.55, true, 90, true}, Mark{1.45, true, 90, true},
                   Mark{1.55, false, 90, false}}) {
        while (ts.engine.clock.time - attacked < m.at) ts.step();
        SCOPED_TRACE(m.at);
        EXPECT_EQ(dog.enemycol->enabled(), m.open);
        EXPECT_FLOAT_EQ(hunter.currentHealth, m.health);
        EXPECT_EQ(ts.object("Blood").activeSelf(), m.blood);
    }
    EXPECT_FLOAT_EQ(ts.get<Image>("Bar/Fill").fillAmount, 0.9f);
}

// The Jackal carries the same DamageCharacter as the hunter but another tag, and stands at 30 -
// 1.2 = 28.8, in the middle of the lion's attack zone.
TEST_F(Predator, OnlyTheHunterIsHurtByTheAttackZone) {
    TestScene ts(
        scene(predator(30.0f, 1000.0f) + R"(, {"name": "Jackal", "tag": "Enemy", "position": [0, 0, 28.8],
        "components": [{"type": "CharacterController", "radius": 0.3, "height": 1.0, "centre": [0, 0.5, 0]},
                       {"type": "DamageCharacter"}]})"),
        installWithPhysics);
    ts.step();
    // Called by hand, since with a punchRate of 1000 no attack would fall due in these few frames.
    // The ten steps then give the physics time to report any contact.
    ts.get<PrisonDogcontroller>("Lion").re_oncollider();
    ts.step(10);
    EXPECT_FLOAT_EQ(ts.get<DamageCharacter>("Jackal").currentHealth, 100.0f);
    EXPECT_FLOAT_EQ(ts.get<DamageCharacter>("Hunter").currentHealth, 100.0f);
    EXPECT_FALSE(ts.object("Blood").activeSelf());
}

TEST_F(Predator, TenAttacksKillTheHunterFreezeTimeAndFailTheLevelOnce) {
    TestScene ts(scene(predator(1.5f, 1.6f)), installWithPhysics);
    auto& hunter = ts.get<DamageCharacter>("Hunter");
    // Ten hits of 10 use up the 100 health. At 1.6 s apiece that takes about 16 s, so the limit of
    // 2400 frames, or 40 s, only stops a run in which the attacks fail to come.
    for (int f = 0; f < 60 * 40 && !hunter.PlayerDied; ++f) ts.step();
    ASSERT_TRUE(hunter.PlayerDied);
    EXPECT_FLOAT_EQ(hunter.currentHealth, 0.0f);
    EXPECT_EQ(ts.engine.clock.timeScale, 0.0f);
    EXPECT_TRUE(ts.object("Failed").activeSelf());
    EXPECT_FALSE(ts.object("Bar").activeSelf()) << "death hides the bar's frame";
    // Counted again after the later hit, to show that the failure is reported at the moment of
    // death and not for each hit at or below zero.
    EXPECT_EQ(failures(), 1);

    // Time stands still: the predator's next attack never comes.
    ts.step(300);
    EXPECT_FLOAT_EQ(hunter.currentHealth, 0.0f);
    // A later hit still lowers the health and the bar, and dies no second death.
    hunter.ApplyDamage(10);
    EXPECT_FLOAT_EQ(hunter.currentHealth, -10.0f);
    EXPECT_FLOAT_EQ(ts.get<Image>("Bar/Fill").fillAmount, -0.1f);
    EXPECT_EQ(failures(), 1);
}

}  // namespace
}  // namespace ws::test
