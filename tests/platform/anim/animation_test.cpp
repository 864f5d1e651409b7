/*
 * Checks how Animation plays AnimationClips and how clips are read from JSON. Most tests build a
 * root object with an Animation and a child named "Bolt", start a clip, step the engine by a
 * counted number of frames, then compare the state's time, weight and playing flag with the pose
 * left on Bolt. Time moves only through frames(), so a frame count fixes the expected values. One
 * test needs no scene and feeds broken JSON straight to the clip reader, and the last one resolves
 * clips by name from the asset library and from a file on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "anim_fixture.h"
#include "platform/anim/animation.h"
#include "platform/core/json.h"
#include "platform/core/paths.h"
#include "platform/core/scene.h"

namespace ws::test {
namespace {

// A clip that slides the child "Bolt" along x from `from` to `to` over one second.
std::shared_ptr<AnimationClip> slide(const std::string& name, const std::string& wrap, float from, float to) {
    // Going through the JSON reader puts these clips on the same path as content. With 0 to 1 over
    // one second, x equals the normalised time, so the pose shows the clock directly; with from
    // equal to to, x shows only the blend weight.
    ReadContext ctx("test.json");
    return AnimationClip::fromJson(
        Json{{"name", name},
             {"wrap", wrap},
             {"length", 1.0},
             {"curves", Json::array({{{"path", "Bolt"},
                                      {"property", "localPosition"},
                                      {"keys", Json::array({Json::array({0, {from, 0, 0}}),
                                                            Json::array({1, {to, 0, 0}})})}}})}},
        ctx);
}

// Plain pointers to what the scene created; nothing here frees them.
struct Rig {
    SceneObject* root;
    Transform* bolt;
    Animation* anim;
};

class AnimationTest : public AnimScene {
  protected:
    // The child must be called "Bolt", since that is the path the slide() curves address. No
    // default clip is set and automatic play is turned off before close() wakes the objects, so
    // nothing plays until a test starts a state by name.
    Rig rig(const std::string& name, std::vector<std::shared_ptr<AnimationClip>> clips) {
        open();
        SceneObject& root = scene().createObject(name);
        SceneObject& bolt = scene().createObject("Bolt", &root.transform());
        auto& anim = root.addComponent<Animation>();
        anim.playAutomatically = false;
        anim.clips = std::move(clips);
        close(root);
        return {&root, &bolt.transform(), &anim};
    }
};

// Frames convert to clip time at 60 per second: 75 frames are 1.25 s, which a looping one-second
// clip wraps to 0.25. At 90 frames "once" has ended and rewound to 0, while "clampForever" stays
// at 1 and still counts as playing.
TEST_F(AnimationTest, NormalisedTimeAdvancesAndWrapsByWrapMode) {
    struct Case {
        const char* wrap;
        int frames;  // of 1/60 s
        float normalized;
        bool playing;
        float x;  // the sampled pose
    } cases[] = {
        {"loop", 30, 0.5f, true, 0.5f},
        {"loop", 75, 0.25f, true, 0.25f},
        {"once", 30, 0.5f, true, 0.5f},
        {"once", 90, 0.0f, false, 1.0f},  // stops at its end and leaves the last pose
        {"clampForever", 90, 1.0f, true, 1.0f},
    };
    // Every case adds its rig to the same scene, so the number keeps the root names distinct.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.wrap) + " after " + std::to_string(c.frames) + " frames");
        Rig r = rig("Rig" + std::to_string(n++), {slide("Slide", c.wrap, 0, 1)});
        ASSERT_TRUE(r.anim->play("Slide"));
        frames(c.frames);
        EXPECT_NEAR(r.anim->state("Slide")->normalizedTime(), c.normalized, 1e-4);
        EXPECT_EQ(r.anim->isPlaying("Slide"), c.playing);
        EXPECT_NEAR(r.bolt->localPosition().x, c.x, 1e-4);
    }
}

TEST_F(AnimationTest, StateSpeedScalesPlaybackAndTimeScaleStretchesIt) {
    Rig r = rig("Rig", {slide("Slide", "loop", 0, 1)});
    r.anim->play("Slide");
    r.anim->state("Slide")->speed = 0.5f;
    engine.clock.timeScale = 0.5f;
    frames(60);  // one real second = half a second of game time, played at half speed
    EXPECT_NEAR(r.anim->state("Slide")->normalizedTime(), 0.25f, 1e-4);
    // The clip lasts one second, so normalised time equals seconds. One frame then adds 1/60 * 0.5
    // * 0.5, about 0.0042, before the pose is sampled.
    r.anim->state("Slide")->setNormalizedTime(0.9f);
    frames(1);
    EXPECT_NEAR(r.bolt->localPosition().x, 0.9f + 0.25f / 60, 1e-4);
}

// Held every other frame, a player leaves the pose alone in between and then catches up with the
// game time of both frames: on the frames it samples, the pose is the every-frame pose.
TEST_F(AnimationTest, HeldEveryOtherFrameItKeepsThePoseBetweenAndKeepsTheTime) {
    Rig every = rig("Every", {slide("Slide", "loop", 0, 1)});
    Rig half = rig("Half", {slide("Slide", "loop", 0, 1)});
    every.anim->play("Slide");
    half.anim->play("Slide");
    int held = 0, caughtUp = 0;
    for (int i = 0; i < 40; ++i) {
        // Even frames are held and odd ones sampled, so the last frame, 39, is a sampled one.
        half.anim->held = i % 2 == 0;
        const float before = half.bolt->localPosition().x;
        frames(1);
        const float now = half.bolt->localPosition().x;
        // Exact comparison works because a held frame writes nothing, while a sampled one moves x
        // by two frames, about 0.033. The 40 frames last 0.67 s, so the loop never wraps.
        if (now == before) {
            ++held;
        } else {
            ++caughtUp;
            EXPECT_NEAR(now, every.bolt->localPosition().x, 1e-5);
        }
    }
    EXPECT_EQ(held, 20);
    EXPECT_EQ(caughtUp, 20);
    // The tolerance is a little over one frame, 1/60 or about 0.0167.
    EXPECT_NEAR(half.anim->state("Slide")->normalizedTime(), every.anim->state("Slide")->normalizedTime(),
                0.02f);
}

TEST_F(AnimationTest, CrossFadeBlendsWeightsSummingToOneThenStopsTheOldState) {
    Rig r = rig("Rig", {slide("Rest", "loop", 0, 0), slide("Aim", "loop", 10, 10)});
    r.anim->play("Rest");
    frames(3);
    ASSERT_TRUE(r.anim->crossFade("Aim", 0.5f));
    AnimationState* rest = r.anim->state("Rest");
    AnimationState* aim = r.anim->state("Aim");
    // A fade of 0.5 s takes 30 frames, so 29 steps stop just short of its end and the old state
    // must still have some weight. Rest holds x at 0 and Aim at 10, so the blended x is ten times
    // Aim's weight.
    for (int i = 0; i < 29; ++i) {
        frames(1);
        SCOPED_TRACE(i);
        EXPECT_NEAR(rest->weight + aim->weight, 1.0f, 1e-5);
        EXPECT_GT(rest->weight, 0.0f);
        EXPECT_NEAR(r.bolt->localPosition().x, 10 * aim->weight, 1e-4);
    }
    // Two more frames make 31, which passes the end of the fade even if the summed frame times
    // round slightly low.
    frames(2);
    EXPECT_FALSE(r.anim->isPlaying("Rest"));
    EXPECT_EQ(rest->weight, 0.0f);
    EXPECT_EQ(aim->weight, 1.0f);
    EXPECT_FLOAT_EQ(r.bolt->localPosition().x, 10.0f);
}

TEST_F(AnimationTest, CrossFadeCanLeaveTheOthersPlaying) {
    Rig r = rig("Rig", {slide("Rest", "loop", 0, 0), slide("Aim", "loop", 10, 10)});
    r.anim->play("Rest");
    r.anim->crossFade("Aim", 0.2f, /*stopAllOthers=*/false);
    // The fade takes 12 frames and is long over by 30. Both states then weigh the same, giving (0
    // + 10) / 2 = 5.
    frames(30);
    EXPECT_TRUE(r.anim->isPlaying("Rest"));
    EXPECT_TRUE(r.anim->isPlaying("Aim"));
    EXPECT_NEAR(r.bolt->localPosition().x, 5.0f, 1e-4);  // equal weights average the poses
}

TEST_F(AnimationTest, DefaultClipPlaysOnActivationAndPlayStopsTheOthers) {
    auto idle = slide("Idle", "loop", 0, 0);
    auto shoot = slide("Shoot", "once", 1, 1);
    open();
    SceneObject& root = scene().createObject("Rifle");
    scene().createObject("Bolt", &root.transform());
    auto& anim = root.addComponent<Animation>();
    anim.clips = {idle, shoot};
    anim.clip = idle;
    close(root);
    // No frame has run yet: waking in close() is enough to start the default clip, which is why it
    // is set before that call.
    EXPECT_TRUE(anim.isPlaying("Idle"));

    ASSERT_TRUE(anim.call("Play", std::string("Shoot")));  // as a content binding would
    EXPECT_TRUE(anim.isPlaying("Shoot"));
    EXPECT_FALSE(anim.isPlaying("Idle"));

    // Swapping the default clip for another state's clip makes play() play that state.
    anim.clip = shoot;
    // Shoot is already playing from the call above, so it is stopped first; otherwise the check
    // after play() would prove nothing.
    anim.stop();
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_TRUE(anim.play());
    EXPECT_TRUE(anim.isPlaying("Shoot"));
    EXPECT_FALSE(anim.play("NoSuchState"));
}

TEST_F(AnimationTest, QueuedStatePlaysWhenTheCurrentOneEnds) {
    Rig r = rig("Rig", {slide("Shoot", "once", 1, 1), slide("Idle", "loop", 0, 0)});
    r.anim->play("Shoot");
    r.anim->playQueued("Idle");
    // Shoot lasts 60 frames. At 30 the queued state must not have cut it short; at 70 it has ended
    // and Idle has taken over.
    frames(30);
    EXPECT_TRUE(r.anim->isPlaying("Shoot"));
    frames(40);
    EXPECT_TRUE(r.anim->isPlaying("Idle"));
}

TEST_F(AnimationTest, EventsCallOperationsOnTheObjectByName) {
    ReadContext ctx("test.json");
    auto clip = AnimationClip::fromJson(parseJson(R"({
        "name": "Bolt", "wrap": "loop", "length": 1,
        "events": [{"time": 0.25, "op": "Step"}, {"time": 0.5, "op": "Say", "arg": "clack"},
                   {"time": 0.75, "op": "Count", "arg": 3}, {"time": 0.8, "op": "NobodyListens"}]
    })",
                                                  "test.json"),
                                        ctx);
    Rig r = rig("Rig", {clip});
    auto& probe = r.root->addComponent<EventProbe>();
    r.anim->play("Bolt");
    // The second pass stands at 0.6, clear of the events at 0.5 and 0.75, so rounding cannot
    // change the list. Comparing the whole list also catches events fired twice or out of order at
    // the wrap. The "NobodyListens" event at 0.8 matches no operation and must not disturb
    // playback.
    frames(96);  // 1.6 s: one whole pass and the first half of the next
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"Step", "Say:clack", "Count:3", "Step", "Say:clack"}));
}

TEST(AnimationClip, BadClipsNameTheFileAndPlace) {
    // Each pointer is the JSON path of the offending value. A key is a [time, value] pair, so
    // "/curves/0/keys/0/1" is the value of the first key, here one number short. A missing "op"
    // has no place of its own, so the event itself is named. The misspelt "lenght" is deliberate:
    // unknown fields are refused.
    struct Case {
        const char* json;
        const char* pointer;
    } cases[] = {
        {R"({"lenght": 1})", "/lenght"},
        {R"({"wrap": "pingpong"})", "/wrap"},
        {R"({"curves": [{"path": "a", "property": "colour", "keys": [[0, [0, 0, 0]]]}]})",
         "/curves/0/property"},
        {R"({"curves": [{"property": "localPosition", "keys": [[1, [0, 0, 0]], [0.5, [0, 0, 0]]]}]})",
         "/curves/0/keys/1"},
        {R"({"curves": [{"property": "localRotation", "keys": [[0, [0, 0]]]}]})", "/curves/0/keys/0/1"},
        {R"({"curves": [{"property": "active", "keys": []}]})", "/curves/0/keys"},
        {R"({"events": [{"time": 0.5}]})", "/events/0"},
        {R"({"events": [{"time": 0.5, "op": "Step", "arg": [1]}]})", "/events/0/arg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        ReadContext ctx("content/anims/bad.json");
        try {
            AnimationClip::fromJson(parseJson(c.json, ctx.file), ctx);
            // This failure is not fatal, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "content/anims/bad.json");
            EXPECT_EQ(e.pointer(), c.pointer) << e.what();
        }
    }
}

TEST_F(AnimationTest, ClipsAreFoundByNameFromCodeAndContentFiles) {
    // The content root outlasts this test, so the old value is kept for the last line to put back.
    const std::string oldRoot = contentRoot();
    const std::filesystem::path dir = std::filesystem::path(WS_BINARY_DIR) / "anim_test_content";
    std::filesystem::create_directories(dir / "anims");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it.
    std::ofstream(dir / "anims" / "walk_test.json") << R"({
        // a content clip: its name comes from the file
        "wrap": "loop", "length": 2,
        "curves": [{"path": "Bolt", "property": "localScale", "keys": [[0, [1, 1, 1]], [2, [3, 3, 3]]]}]
    })";
    setContentRoot(dir.string());
    // The type and name given here are the two halves of the reference "animclip:gait_test" used
    // below; this clip has no file.
    AssetLibrary::global().put("animclip", "gait_test", slide("gait_test", "loop", 0, 1));

    open();
    SceneObject& root = scene().createObject("Deer");
    SceneObject& bolt = scene().createObject("Bolt", &root.transform());
    auto& anim = root.addComponent<Animation>();
    setField(anim, "clips", Json::array({"animclip:gait_test", "animclip:walk_test"}));
    setField(anim, "clip", "animclip:walk_test");
    close(root);
    ASSERT_NE(anim.state("gait_test"), nullptr);
    ASSERT_NE(anim.state("walk_test"), nullptr);
    EXPECT_EQ(anim.state("walk_test")->length(), 2.0f);
    EXPECT_TRUE(anim.isPlaying("walk_test"));
    // 60 frames are 1 s of a 2 s clip, so the scale is halfway from 1 to 3.
    frames(60);
    EXPECT_NEAR(bolt.transform().localScale().y, 2.0f, 1e-4);

    try {
        setField(anim, "clips", Json::array({"animclip:no_such_clip"}));
        ADD_FAILURE() << "a missing clip was accepted";
    } catch (const ContentError& e) {
        // setField() hands over only the field's value, so the pointer starts at the array and
        // "/0" is its first element.
        EXPECT_EQ(e.pointer(), "/0");
        EXPECT_NE(std::string(e.what()).find("no_such_clip"), std::string::npos) << e.what();
    }
    setContentRoot(oldRoot);
}

}  // namespace
}  // namespace ws::test
