/*
 * Loads objects, clips and a state machine from one scene description and runs them, to show that
 * components written as data behave like those set up in code. A rifle's clip moves one child,
 * switches another on and sends an event to a probe on the same object. A dog's controller goes to
 * a second state on a trigger and comes back by exit time.
 */
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "support/test_scene.h"

namespace ws::test {
namespace {

TEST(AnimSceneFile, ClipsAndMachinesWrittenInAFileRun) {
    registerOnce();
    TestScene t(R"({"objects": [
        {"name": "Rifle", "components": [
            {"type": "EventProbe"},
            {"type": "Animation", "animateWhenOffscreen": true,
             "clip": {"name": "Bolt", "length": 0.5,
                      "curves": [{"path": "Bolt", "property": "localPosition", "smooth": true,
                                  "keys": [[0, [0, 0, 0]], [0.25, [0, 0, -0.1]], [0.5, [0, 0, 0]]]},
                                 {"path": "Bolt/Shell", "property": "active", "keys": [[0, false], [0.3, true]]}],
                      "events": [{"time": 0.3, "op": "Say", "arg": "eject"}]}}],
         "children": [{"name": "Bolt", "children": [{"name": "Shell", "active": false}]}]},
        {"name": "Dog", "components": [
            {"type": "Animator", "controller": {
                "states": [{"name": "Idle", "clip": {"wrap": "loop", "length": 1}},
                           {"name": "Bark", "clip": {"length": 0.2}}],
                "transitions": [{"from": "*", "to": "Bark", "trigger": "Bark"},
                                {"from": "Bark", "to": "Idle", "exitTime": 1}]}}]}
    ]})",
                [](Engine& e) { installAnim(e); });

    auto& anim = t.get<Animation>("Rifle");
    EXPECT_TRUE(anim.animateWhenOffscreen);
    EXPECT_TRUE(anim.isPlaying("Bolt"));  // the default clip plays on activation
    t.step(15);                           // 0.25 s: the bolt is fully back
    EXPECT_NEAR(t.object("Rifle/Bolt").transform().localPosition().z, -0.1f, 1e-3);
    EXPECT_FALSE(t.object("Rifle/Bolt/Shell").activeSelf());
    // 21 frames in all make 0.35 s, past the 0.3 s where both the active key and the event sit.
    // Comparing the whole list also catches an event that fires twice.
    t.step(6);
    EXPECT_TRUE(t.object("Rifle/Bolt/Shell").activeSelf());
    EXPECT_EQ(t.get<EventProbe>("Rifle").calls, std::vector<std::string>{"Say:eject"});

    auto& dog = t.get<Animator>("Dog");
    EXPECT_EQ(dog.currentState(), "Idle");
    dog.setTrigger("Bark");
    t.step(1);
    EXPECT_EQ(dog.currentState(), "Bark");
    // 20 frames are about 0.33 s, longer than the 0.2 s clip whose end leads back to Idle.
    t.step(20);
    EXPECT_EQ(dog.currentState(), "Idle");
}

}  // namespace
}  // namespace ws::test
