/*
 * Steps an Animator frame by frame through a small three-state machine and checks which state
 * plays, when a transition fires and how a fade blends two poses. The fixture builds one object
 * and hands its component a controller parsed from JSON. The scene tests then set a parameter or
 * trigger, run frames and only afterwards look, because the machine reacts when it is stepped. The
 * last test needs no scene: it gives faulty controllers to the reader and expects an error that
 * carries the file and the JSON pointer of the fault.
 */
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "platform/anim/animator.h"
#include "platform/core/json.h"
#include "platform/core/scene.h"

namespace ws::test {
namespace {

// Each state holds the object at its own x, so the pose tells which state plays.
const char* kDog = R"({
    "parameters": {"speed": 0},
    "states": [
        {"name": "Idle", "clip": {"wrap": "loop", "length": 1,
            "curves": [{"property": "localPosition", "keys": [[0, [0, 0, 0]]]}]}},
        {"name": "Run", "clip": {"wrap": "loop", "length": 0.5,
            "curves": [{"property": "localPosition", "keys": [[0, [1, 0, 0]]]}]}},
        {"name": "Attack", "clip": {"length": 0.5,
            "curves": [{"property": "localPosition", "keys": [[0, [2, 0, 0]]]}]}}
    ],
    "transitions": [
        {"from": "Idle", "to": "Run", "when": [{"parameter": "speed", "greater": 0.5}], "fade": 0.2},
        {"from": "Run", "to": "Idle", "when": [{"parameter": "speed", "less": 0.5}], "fade": 0.2},
        {"from": "*", "to": "Attack", "trigger": "Attack", "fade": 0},
        {"from": "Attack", "to": "Idle", "exitTime": 1, "fade": 0}
    ]
})";

class AnimatorTest : public AnimScene {
  protected:
    // The controller is set after open() and before close(), so the component already has its
    // states when close() takes the object.
    AnimatorTest() {
        open();
        dog = &scene().createObject("Dog");
        animator = &dog->addComponent<Animator>();
        setField(*animator, "controller", parseJson(kDog, "dog.json"));
        close(*dog);
    }
    float x() const { return dog->transform().localPosition().x; }

    SceneObject* dog = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerMovesTheMachineAndExitTimeBringsItBack) {
    frames(1);
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->setTrigger("Attack");
    frames(1);
    EXPECT_EQ(animator->currentState(), "Attack");
    EXPECT_FALSE(animator->isTriggerSet("Attack"));  // consumed
    EXPECT_FLOAT_EQ(x(), 2.0f);
    // At 60 frames a second, 32 frames are about 0.53 s, just past the 0.5 s clip. Exit time
    // counts in clip lengths, so 1 means the end of the clip and not one second.
    frames(32);  // the half-second attack has played through
    EXPECT_EQ(animator->currentState(), "Idle");
    frames(1);
    EXPECT_FLOAT_EQ(x(), 0.0f);
}

TEST_F(AnimatorTest, FloatConditionsCrossFadeBetweenStates) {
    // 0.4 does not pass the "greater than 0.5" condition, so ten frames change nothing.
    animator->setFloat("speed", 0.4f);
    frames(10);
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->setFloat("speed", 0.9f);
    // The target state is reported from the first frame of the fade. That frame covers about a
    // twelfth of 0.2 s, so x must lie strictly between Idle's 0 and Run's 1.
    frames(1);
    EXPECT_EQ(animator->currentState(), "Run");
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_GT(x(), 0.0f);
    EXPECT_LT(x(), 1.0f);
    frames(12);  // past the 0.2 s fade
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_FLOAT_EQ(x(), 1.0f);
    animator->setFloat("speed", 0.1f);
    frames(13);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_FLOAT_EQ(x(), 0.0f);
}

TEST_F(AnimatorTest, UnknownTriggerIsIgnoredAndTriggersCanBeReset) {
    // No transition in the controller listens for "Jump", and "Attack" is taken back before a
    // frame could consume it, so the machine has no reason to leave Idle.
    animator->setTrigger("Jump");
    animator->setTrigger("Attack");
    animator->resetTrigger("Attack");
    frames(2);
    EXPECT_EQ(animator->currentState(), "Idle");
    // The same trigger, this time raised through the operation's name with a string argument, as
    // data would do it.
    ASSERT_TRUE(animator->call("SetTrigger", std::string("Attack")));
    frames(1);
    EXPECT_EQ(animator->currentState(), "Attack");
}

TEST(AnimatorController, BadControllersNameTheFileAndPlace) {
    Engine engine;
    installAnim(engine);  // the clip loader
    // A length alone makes a valid clip, so each case holds just the fault that its pointer names.
    const char* clip = R"({"length": 1})";
    struct Case {
        std::string json;
        const char* pointer;
    } cases[] = {
        {R"({"states": []})", "/states"},
        {std::string(R"({"states": [{"name": "A", "clip": )") + clip +
             "}, {\"name\": \"A\", \"clip\": " + clip + "}]}",
         "/states/1/name"},
        {std::string(R"({"entry": "B", "states": [{"name": "A", "clip": )") + clip + "}]}", "/entry"},
        {std::string(R"({"states": [{"name": "A", "clip": )") + clip +
             R"(}], "transitions": [{"from": "*", "to": "B", "trigger": "T"}]})",
         "/transitions/0/to"},
        {std::string(R"({"states": [{"name": "A", "clip": )") + clip +
             R"(}], "transitions": [{"from": "A", "to": "A"}]})",
         "/transitions/0"},
        {std::string(R"({"states": [{"name": "A", "clip": )") + clip +
             R"(}], "transitions": [{"from": "A", "to": "A", "when": [{"parameter": "s", "above": 1}]}]})",
         "/transitions/0/when/0"},
        {std::string(R"({"states": [{"name": "A", "clip": {"length": "long"}}]})"), "/states/0/clip/length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        ReadContext ctx("dog.json");
        AnimatorController out;
        try {
            // The context carries the file name and grows by each key or index the reader enters,
            // which is how a fault inside a clip comes out as "/states/0/clip/length".
            Codec<AnimatorController>::read(parseJson(c.json, ctx.file), out, ctx);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "dog.json");
            EXPECT_EQ(e.pointer(), c.pointer) << e.what();
        }
    }
}

}  // namespace
}  // namespace ws::test
