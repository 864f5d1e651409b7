// The scope's small camera helpers: the overlay that zooms with the view, the object that hides
// itself, the effect spawner and the hand-over of the audio listener.
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "state/game_test.h"
#include "support/test_scene.h"
#include "weapon/fireOn.h"

namespace ws::test {
namespace {

using CameraSwitches = GameTest;

// The overlay is a child of the view camera and starts disabled, so the loop proves that the
// copying doesn't wait for its camera to be on.
TEST_F(CameraSwitches, TheOverlayTakesTheViewsFieldOfViewEveryFrame) {
    TestScene ts(R"({"objects": [
        {"name": "FPSCamera", "components": [{"type": "Camera", "fieldOfView": 60}], "children": [
            {"name": "AnimalCamera", "components": [{"type": "Camera", "enabled": false, "fieldOfView": 60},
                {"type": "ThermalCamView", "NormalCam": "@FPSCamera:Camera"}]}]}]})",
                 installForGame);
    ts.step();
    auto& view = ts.get<Camera>("FPSCamera");
    auto& overlay = ts.get<Camera>("FPSCamera/AnimalCamera");
    // The scene starts at 60 and no two neighbouring values are the same, so a copy made once at
    // the start would fail.
    for (float fov : {40.0f, 12.5f, 3.0f}) {
        view.fieldOfView = fov;
        ts.step();
        EXPECT_FLOAT_EQ(overlay.fieldOfView, fov) << "while the overlay is off, too";
    }
    // No frame is stepped between switching on and the check: the 3.0 must already be there from
    // the last frame with the overlay off, or the first picture would show a stale zoom.
    overlay.setEnabled(true);
    EXPECT_FLOAT_EQ(overlay.fieldOfView, 3.0f) << "switched on zoomed in, it is zoomed in at once";
}

// The wait runs on game time, so the real wait is 2.5 divided by the time scale: 2.5 / 0.25 = 10
// real seconds.
TEST_F(CameraSwitches, ASelfHidingObjectGoesAfterTwoAndAHalfSecondsOfGameTime) {
    struct Case {
        float timeScale;
        double realSeconds;  // when it should have gone; 0: never
    };
    for (Case c : {Case{1, 2.5}, Case{0.25f, 10.0}, Case{0, 0}}) {
        SCOPED_TRACE(c.timeScale);
        TestScene ts(R"({"objects": [{"name": "Flash", "components": [{"type": "camoff"}]}]})",
                     installForGame);
        // Set before the first frame, so that the whole countdown runs at this scale.
        ts.engine.clock.timeScale = c.timeScale;
        ts.step();
        // The two checks lie about 0.1 s either side of the due time: near 2.4 and 2.6 real
        // seconds at normal speed, 9.9 and 10.1 at quarter speed.
        if (c.realSeconds > 0) {
            ts.run(c.realSeconds - 0.1);
            EXPECT_TRUE(ts.object("Flash").activeSelf());
            ts.run(0.2);
            EXPECT_FALSE(ts.object("Flash").activeSelf());
            // Only its first begin counts: shown again, it stays.
            ts.object("Flash").setActive(true);
            // Twice the wait leaves room for a second countdown to finish, had showing the object
            // started one.
            ts.run(c.realSeconds * 2);
            EXPECT_TRUE(ts.object("Flash").activeSelf());
        } else {
            ts.run(120);
            EXPECT_TRUE(ts.object("Flash").activeSelf()) << "time stands still: it never hides";
        }
    }
}

// The muzzle is turned by 90 degrees, so a spawned object that copied its rotation would fail the
// last check.
TEST_F(CameraSwitches, FireSpawnsItsTemplateWhereItStandsUnturned) {
    writeTemplate("spark", "Spark");
    TestScene ts(R"({"objects": [{"name": "Muzzle", "position": [1, 2, 3], "rotation": [0, 90, 0],
        "components": [{"type": "fireOn", "bullet": "template:spark"}]}]})",
                 installForGame);
    ts.step();
    ts.get<fireOn>("Muzzle").call("fire");
    SceneObject* spark = ts.scene().findByName("Spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->transform().position(), vec3(1, 2, 3));
    EXPECT_EQ(spark->transform().rotation(), quat(1, 0, 0, 0));
}

TEST_F(CameraSwitches, ExactlyOneListenerHearsWhileAnotherCameraObjectIsActive) {
    TestScene ts(R"({"objects": [
        {"name": "FPSCamera", "components": [{"type": "AudioListener"}]},
        {"name": "KillCam", "active": false, "components": [{"type": "AudioListener"}, {"type": "ListenerHandover"}]}]})",
                 installForGame);
    ts.step();
    // An inactive object's listener adds nothing here even if it is enabled, so the count is of
    // listeners that can really hear.
    auto hearing = [&] {
        int n = 0;
        for (AudioListener* l : ts.scene().findComponents<AudioListener>()) n += l->isActiveAndEnabled();
        return n;
    };
    auto& player = ts.get<AudioListener>("FPSCamera");
    EXPECT_EQ(hearing(), 1);
    // No frame runs before the checks, here or after switching off: the hand-over has to happen
    // inside setActive, leaving no moment with two listeners or none.
    ts.object("KillCam").setActive(true);
    EXPECT_FALSE(player.enabled());
    EXPECT_EQ(hearing(), 1);
    ts.object("KillCam").setActive(false);
    EXPECT_TRUE(player.enabled());
    EXPECT_EQ(hearing(), 1);
}

}  // namespace
}  // namespace ws::test
