// The small controllers of the animals: health of other characters, the animal's own bar, the
// watchdog of the behaviour component, the dead bodies' clips and the random-target mover.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "animals/Change_Health_Bar.h"
#include "animals/DamageCharacter.h"
#include "animals/Enemy.h"
#include "platform/anim/animation.h"
#include "platform/anim/register_types.h"
#include "platform/kit/animal_behaviour.h"
#include "platform/physics/register_types.h"
#include "platform/ui/image.h"
#include "state/game_test.h"
#include "support/test_scene.h"

namespace ws::test {
namespace {

// Scenes that name colliders or a CharacterController need the physics types registered before
// their JSON is read, so those tests pass this installer rather than plain installForGame.
void installWithPhysics(Engine& e) {
    installForGame(e);
    installPhysics(e);
}
void installWithClips(Engine& e) {
    installForGame(e);
    installAnim(e);
}

using Controllers = GameTest;

// Two animals cover the two ways a character can die. The Jackal has no DeathObject and only its
// bar and its own state are checked, while the Hyena must vanish and leave the carcass template
// where it stood. The template is written before the scene that refers to it.
TEST_F(Controllers, ACharacterOfAnotherTagDiesQuietlyAndADeathObjectTakesItsPlace) {
    writeTemplate("carcass", "Carcass");
    TestScene ts(R"({"objects": [
        {"name": "Bar", "children": [{"name": "Fill", "components": [{"type": "Image"}]}]},
        {"name": "Bar2", "children": [{"name": "Fill", "components": [{"type": "Image"}]}]},
        {"name": "Jackal", "position": [3, 0, 4], "components": [
            {"type": "DamageCharacter", "TotalHealth": 10, "HealthBar": "@Bar/Fill:Image"}]},
        {"name": "Hyena", "position": [7, 0, 1], "components": [
            {"type": "DamageCharacter", "TotalHealth": 10, "HealthBar": "@Bar2/Fill:Image",
             "DeathObject": "template:carcass"}]}]})",
                 installForGame);
    ts.step();
    // Exactly the whole of TotalHealth: 10 - 10 = 0 already counts as death, so no overshoot is
    // needed.
    ts.get<DamageCharacter>("Jackal").ApplyDamage(10);
    EXPECT_FALSE(ts.object("Bar").activeSelf()) << "death hides the bar's frame";
    EXPECT_FLOAT_EQ(ts.get<Image>("Bar/Fill").fillAmount, 0.0f);
    EXPECT_FALSE(ts.get<DamageCharacter>("Jackal").PlayerDied);
    EXPECT_EQ(ts.engine.clock.timeScale, 1.0f) << "only the hunter's death stops the clock";

    // 25 against 10 health overshoots zero and must still give one ordinary death. The step that
    // follows lets the removal take effect before the lookups by name.
    ts.get<DamageCharacter>("Hyena").ApplyDamage(25);
    ts.step();
    EXPECT_EQ(ts.scene().findByName("Hyena"), nullptr);
    SceneObject* carcass = ts.scene().findByName("Carcass");
    ASSERT_NE(carcass, nullptr);
    EXPECT_EQ(carcass->transform().position(), vec3(7, 0, 1));
}

// The bar component is given no total of its own, and its frame starts inactive. The test follows
// it from taking over the behaviour's health, through showing itself on the first wound, to hiding
// again when the health is used up.
TEST_F(Controllers, TheAnimalsBarFollowsItsBehaviourHealthAndHidesAtZero) {
    TestScene ts(R"({"objects": [
        {"name": "Deer", "components": [{"type": "AnimalBehaviour", "startingHealth": 50},
            {"type": "Change_Health_Bar", "Healthbar": "@Deer/Frame/Fill:Image"}],
         "children": [{"name": "Frame", "active": false, "children": [{"name": "Fill", "components": [{"type": "Image"}]}]}]}]})",
                 installForGame);
    ts.step();
    auto& ai = ts.get<AnimalBehaviour>("Deer");
    auto& bar = ts.get<Change_Health_Bar>("Deer");
    // The 50 comes from the behaviour's startingHealth and is in place after one frame.
    EXPECT_FLOAT_EQ(bar.TotalHealth, 50.0f);
    // No frame is stepped between the damage and the checks, so the bar has to be updated within
    // the ApplyDamage call. 50 - 20 leaves 30, and 30 / 50 fills 0.6 of the bar.
    ai.ApplyDamage(20);
    EXPECT_TRUE(ts.object("Deer/Frame").activeSelf());
    EXPECT_FLOAT_EQ(ts.get<Image>("Deer/Frame/Fill").fillAmount, 0.6f);
    EXPECT_FLOAT_EQ(bar.currentHelth, 30.0f);
    // 40 is more than the 30 that are left, yet the fill is expected at exactly 0 and not at a
    // negative share.
    ai.ApplyDamage(40);
    EXPECT_FLOAT_EQ(ts.get<Image>("Deer/Frame/Fill").fillAmount, 0.0f);
    EXPECT_FALSE(ts.object("Deer/Frame").activeSelf());
}

// The Stag carries the same two components and keeps both, which shows that the watchdog acts on
// the missing behaviour and not merely on the passing of frames.
TEST_F(Controllers, AnAnimalThatLosesItsBehaviourIsRemovedTheNextFrame) {
    TestScene ts(R"({"objects": [
        {"name": "Deer", "components": [{"type": "AnimalBehaviour"}, {"type": "CheckAIWorking"}]},
        {"name": "Stag", "components": [{"type": "AnimalBehaviour"}, {"type": "CheckAIWorking"}]}]})",
                 installForGame);
    // A few frames with both behaviours present come first, so the removal can only be put down to
    // the destroy call below.
    ts.step(3);
    ts.scene().destroy(ts.get<AnimalBehaviour>("Deer"));
    ts.step();  // the component goes at the end of this frame
    ASSERT_NE(ts.scene().findByName("Deer"), nullptr);
    EXPECT_EQ(ts.object("Deer").getComponent<AnimalBehaviour>(), nullptr);
    // The behaviour was already gone when this frame began, so the watchdog finds it missing and
    // removes the whole object.
    ts.step();
    EXPECT_EQ(ts.scene().findByName("Deer"), nullptr);
    EXPECT_NE(ts.scene().findByName("Stag"), nullptr);
}

// Both bodies use the same two-second clip, in which the leg rises from y = 0 to y = 1, so its
// height tells how far the clip has played. The names differ because each component's clip is
// looked up by its own name.
TEST_F(Controllers, DeadBodiesPlayTheirClipsAtTheirSpeedsAndTheDeerGoesAfterFiveSeconds) {
    const char* clip = R"({"name": "%s", "length": 2, "wrap": "clampForever", "curves": [
        {"path": "Leg", "property": "localPosition", "keys": [[0, [0, 0, 0]], [2, [0, 1, 0]]]}]})";
    char deer[512], dino[512];
    // The clip text holds a single %s, the name; everything else in it is literal JSON and must
    // stay free of other percent signs.
    std::snprintf(deer, sizeof deer, clip, "deer_died");
    std::snprintf(dino, sizeof dino, clip, "Death");
    TestScene ts(std::string(R"({"objects": [
        {"name": "DeadDeer", "components": [{"type": "DestroyObject", "animationSpeed": 0.25}],
         "children": [{"name": "Model", "components": [{"type": "Animation", "clip": )") +
                     deer + R"(}], "children": [{"name": "Leg"}]}]},
        {"name": "DeadLion", "components": [{"type": "dinoDie"}],
         "children": [{"name": "Model", "components": [{"type": "Animation", "playAutomatically": false, "clips": [)" +
                     dino + R"(]}], "children": [{"name": "Leg"}]}]}]})",
                 installWithClips);
    ts.run(1.0);
    EXPECT_FLOAT_EQ(ts.get<Animation>("DeadDeer/Model").state("deer_died")->speed, 0.25f);
    // The scene gives dinoDie no speed, so 0.5 is the component's own value. Its Animation also
    // has playAutomatically off, so the clip runs only because dinoDie started it.
    EXPECT_FLOAT_EQ(ts.get<Animation>("DeadLion/Model").state("Death")->speed, 0.5f);
    EXPECT_TRUE(ts.get<Animation>("DeadLion/Model").isPlaying("Death"));
    // One second at speed 0.25 reaches clip time 0.25 of 2, so the leg is at 0.125. At speed 0.5
    // the lion's clip is at 0.5 of 2, which gives 0.25. The tolerance leaves room for a few
    // frames' difference at the start.
    EXPECT_NEAR(ts.object("DeadDeer/Model/Leg").transform().localPosition().y, 0.125f, 0.02f);
    EXPECT_NEAR(ts.object("DeadLion/Model/Leg").transform().localPosition().y, 0.25f, 0.02f);
    // The two runs bracket the limit: 1.0 + 3.9 = 4.9 s is still too early, and another 0.2 s
    // makes 5.1 s.
    ts.run(3.9);
    EXPECT_NE(ts.scene().findByName("DeadDeer"), nullptr);
    ts.run(0.2);
    EXPECT_EQ(ts.scene().findByName("DeadDeer"), nullptr);
    EXPECT_NE(ts.scene().findByName("DeadLion"), nullptr);
}

// [SECTION] the random-target mover

TEST_F(Controllers, EnemyDecidesEveryHundredToFiveHundredFramesAmongPointsOfTheGround) {
    TestScene ts(R"({"objects": [{"name": "Boar", "components": [{"type": "Enemy"}]}]})", installWithPhysics);
    auto& e = ts.get<Enemy>("Boar");
    std::set<int> states;
    int shortest = 1 << 30, longest = 0;
    for (int k = 0; k < 300; ++k) {
        // A counter at zero makes the next step decide anew, so 300 steps give 300 draws without
        // waiting out the frames between them.
        e.timethink = 0;
        ts.step();
        shortest = std::min(shortest, e.timethink);
        longest = std::max(longest, e.timethink);
        states.insert(e.state);
        for (float c : {e.targetPosition.x, e.targetPosition.z}) {
            // Targets are whole numbers from -200 to 199, with the upper end of 200 left out.
            EXPECT_GE(c, -200.0f);
            EXPECT_LE(c, 199.0f);
            EXPECT_EQ(c, std::floor(c));
        }
    }
    EXPECT_GE(shortest, 100);
    EXPECT_LE(longest, 499);
    // If the 400 values from 100 to 499 are equally likely, 30 of them lie below 130, and 300
    // draws would miss them all with a chance of 0.925 to the power 300, far below one in a
    // billion. The check above 470 rests on the same reasoning.
    EXPECT_LT(shortest, 130) << "the whole range is drawn";
    EXPECT_GT(longest, 470);
    EXPECT_EQ(states, (std::set<int>{0, 1}));
    // Counted in frames: at 60 a second a decision holds for 1.7 to 8.3 seconds.
    e.timethink = 0;
    ts.step();
    const int frames = e.timethink;
    // The counter drops by one a frame and ends at exactly 0. The next draw belongs to the step
    // that starts from 0, so this last step must not show a new value.
    ts.step(frames);
    EXPECT_EQ(e.timethink, 0);
}

// The Boar has a CharacterController but no collider component besides it. Even when the floor
// holds it up, isGrounded stays false and fallvelocity goes on growing as in free fall.
TEST_F(Controllers, EnemyWithoutAColliderIsNeverGroundedAndFallsFasterAndFaster) {
    struct Case {
        float gravityMult;
        bool ground;  // a floor under it: the controller's collisions hold it there
    };
    for (Case c : {Case{1, false}, Case{2, false}, Case{1, true}}) {
        SCOPED_TRACE(c.gravityMult);
        SCOPED_TRACE(c.ground);
        // The floor is switched off rather than left out, so the cases differ only in whether it
        // holds the Boar. A timethink of 1000 outlasts the 60 frames, so no new decision disturbs
        // the state.
        TestScene ts(std::string(R"({"objects": [
            {"name": "Floor", "position": [0, -0.5, 0], "active": )") +
                         (c.ground ? "true" : "false") +
                         R"(, "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
            {"name": "Boar", "position": [0, 0, 0], "components": [
                {"type": "CharacterController", "radius": 0.4, "height": 1.2, "centre": [0, 0.6, 0]},
                {"type": "Enemy", "timethink": 1000, "state": 1, "GravityMult": )" +
                         std::to_string(c.gravityMult) + R"(}]}]})",
                     installWithPhysics);
        auto& e = ts.get<Enemy>("Boar");
        ts.step(60);
        EXPECT_FALSE(e.isGrounded);
        // The speed gained scales with GravityMult, and so does the tolerance: a multiplier of 2
        // expects -180 within 4.
        EXPECT_NEAR(e.fallvelocity, -90.0f * c.gravityMult, 2.0f * c.gravityMult) << "after a second";
        const float y = ts.object("Boar").transform().position().y;
        if (c.ground)
            EXPECT_NEAR(y, 0.0f, 0.05f);
        else
            EXPECT_LT(y, -10.0f);
    }
}

// Here the Boar also has a trigger SphereCollider, the piece the previous test leaves out, and
// with it isGrounded becomes true.
TEST_F(Controllers, AnIdleEnemyStandsButStillTurnsTowardItsTarget) {
    TestScene ts(R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
        {"name": "Boar", "components": [
            {"type": "CharacterController", "radius": 0.4, "height": 1.2, "centre": [0, 0.6, 0]},
            {"type": "SphereCollider", "radius": 0.4, "centre": [0, 0.4, 0], "isTrigger": true},
            {"type": "Enemy", "timethink": 1000, "state": 1, "targetPosition": [50, 0, 0]}]}]})",
                 installWithPhysics);
    ts.step(120);
    const Transform& t = ts.object("Boar").transform();
    EXPECT_TRUE(ts.get<Enemy>("Boar").isGrounded);
    // The target lies straight along +x, which is a yaw of 90 degrees from the +z forward
    // direction.
    EXPECT_NEAR(t.eulerAngles().y, 90.0f, 1.0f) << "it faces the target";
    EXPECT_NEAR(glm::length(vec2(t.position().x, t.position().z)), 0.0f, 0.01f) << "and does not go there";

    // About 880 of the 1000 frames are still left on the counter, so this state holds for the
    // whole next second.
    ts.get<Enemy>("Boar").state = 0;
    ts.step(60);
    EXPECT_GT(t.position().x, 2.0f) << "running, it does";
}

}  // namespace
}  // namespace ws::test
