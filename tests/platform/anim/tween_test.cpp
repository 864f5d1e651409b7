/*
 * Runs tweens on scene objects and checks where they end, how often their callbacks run and what
 * happens when one is replaced or loses its object. Tweens advance with the engine's scaled clock,
 * so the tests step frames and count them against the duration. The easing curves are checked on
 * their own at both ends.
 */
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "platform/anim/tween.h"
#include "platform/core/scene.h"

namespace ws::test {
namespace {

using TweenTest = AnimScene;

TEST_F(TweenTest, MoveEndsExactlyOnTargetInSlowMotion) {
    SceneObject& cam = scene().createObject("FollowCam");
    cam.transform().setPosition({0.3f, 0.1f, -0.7f});
    const vec3 target{1.37f, -2.21f, 3.09f};
    engine.clock.timeScale = 0.01f;
    int done = 0;
    Tween::move(cam.transform(), target, 0.045f, Ease::OutBack, [&] { ++done; });
    // 0.045 s of game time at 1/6000 s a frame.
    int n = 0;
    // The cap of 400 ends the loop if the callback never comes. Until it does, the camera must not
    // sit exactly on the target.
    while (!done && n < 400) {
        EXPECT_NE(cam.transform().position(), target) << "frame " << n;
        frames(1);
        ++n;
    }
    // 0.045 s times 6000 frames per second of game time is 270; one frame either way allows for
    // rounding in the summed time.
    EXPECT_NEAR(n, 270, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(cam.transform().position(), target);
    EXPECT_FALSE(Tween::isTweening(cam));
    frames(10);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, LookAtEndsFacingThePointAndRotateTakesTheShortWay) {
    SceneObject& cam = scene().createObject("Cam");
    cam.transform().setPosition({0, 0, -2});
    const vec3 point{3, 1, 4};
    Tween::lookAt(cam.transform(), point, 0.5f);
    frames(31);
    const vec3 want = glm::normalize(point - cam.transform().position());
    EXPECT_NEAR(glm::dot(cam.transform().forward(), want), 1.0f, 1e-6);

    cam.transform().setEulerAngles({0, 350, 0});
    Tween::rotate(cam.transform(), vec3(0, 0, 0), 2.0f, Ease::Linear);
    frames(60);  // half way: 355 degrees, not 175
    const float yaw = cam.transform().eulerAngles().y;
    // The yaw may come back as -5 or as 355; adding 360 and taking the remainder turns both into
    // 355.
    EXPECT_NEAR(std::fmod(yaw + 360.0f, 360.0f), 355.0f, 0.05f);
    frames(61);
    EXPECT_EQ(cam.transform().rotation(), quatFromEuler({0, 0, 0}));
}

TEST_F(TweenTest, NewTweenReplacesTheRunningOneOfItsKind) {
    SceneObject& o = scene().createObject("Crate");
    int firstDone = 0;
    Tween::move(o.transform(), {10, 0, 0}, 1.0f, Ease::Linear, [&] { ++firstDone; });
    Tween::rotate(o.transform(), vec3(0, 90, 0), 1.0f);
    frames(30);
    Tween::move(o.transform(), {0, 5, 0}, 0.5f);
    // 70 frames have now run: enough for the second move's 0.5 s and for the rotation's full
    // second. The first move would have ended by now too, so its zero count shows that a replaced
    // tween drops its callback.
    frames(40);
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(o.transform().position(), vec3(0, 5, 0));
    EXPECT_EQ(o.transform().rotation(), quatFromEuler({0, 90, 0}));  // the rotation ran on
}

TEST_F(TweenTest, TweenOfARemovedObjectStopsQuietly) {
    SceneObject& doomed = scene().createObject("Bullet");
    SceneObject& other = scene().createObject("Cam");
    int doomedDone = 0, otherDone = 0;
    Tween::move(doomed.transform(), {0, 0, 50}, 1.0f, Ease::Linear, [&] { ++doomedDone; });
    Tween::lookAt(other.transform(), {0, 0, 50}, 1.0f, Ease::Linear, [&] { ++otherDone; });
    frames(10);
    scene().destroy(doomed);
    // With 70 frames gone both one-second tweens are past their end, yet only the one whose object
    // still lives may report it.
    frames(60);
    EXPECT_EQ(doomedDone, 0);
    EXPECT_EQ(otherDone, 1);
    EXPECT_EQ(scene().find("Bullet"), nullptr);
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The loop counts up to OutBack, so a curve placed after it in the enum would not be checked.
    for (int e = 0; e <= static_cast<int>(Ease::OutBack); ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(ease(static_cast<Ease>(e), 0.0f), 0.0f);
        EXPECT_NEAR(ease(static_cast<Ease>(e), 1.0f), 1.0f, 1e-6);
    }
}

}  // namespace
}  // namespace ws::test
