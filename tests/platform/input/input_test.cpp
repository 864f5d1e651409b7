#include "platform/input/input.h"

#include <gtest/gtest.h>

namespace ws {
namespace {

TEST(Input, KeyMapDrivesButtonsAndAxes) {
    Input in;
    in.key(Key::Space, true);
    in.key(Key::W, true);
    in.key(Key::A, true);
    in.beginFrame();
    EXPECT_TRUE(in.getButton("Fire"));
    EXPECT_TRUE(in.getButtonDown("Fire"));
    EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 1);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -1);

    in.key(Key::D, true);  // both ways at once cancel out
    in.beginFrame();
    EXPECT_TRUE(in.getButton("Fire"));
    EXPECT_FALSE(in.getButtonDown("Fire"));
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0);

    in.key(Key::Space, false);
    in.beginFrame();
    EXPECT_FALSE(in.getButton("Fire"));
    EXPECT_TRUE(in.getButtonUp("Fire"));
    EXPECT_TRUE(in.keyReleased(Key::Space));
}

// A press and release between two frames, by key or by an on-screen control, reads as held for
// the one frame, so readers of the held state (fire) see it as surely as readers of presses.
TEST(Input, TapWithinOneFrameReadsAsOnePressForEveryReader) {
    struct Case {
        const char* button;
        Key key;  // Unknown: an on-screen control
    } cases[] = {{"Fire", Key::Space}, {"Reload", Key::R}, {"Fire", Key::Unknown}, {"ZoomIn", Key::Unknown}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Input in;
        if (c.key != Key::Unknown) {
            in.key(c.key, true);
            in.key(c.key, false);
            in.beginFrame();
        } else {
            // The control sees the finger go down and up as the frame's input is applied.
            in.beginFrame();
            in.pressVirtualButton(c.button);
            in.releaseVirtualButton(c.button);
        }
        EXPECT_TRUE(in.getButton(c.button));
        EXPECT_TRUE(in.getButtonDown(c.button));
        EXPECT_TRUE(in.getButtonUp(c.button));
        if (c.key != Key::Unknown) {
            EXPECT_TRUE(in.keyHeld(c.key));
        }
        in.beginFrame();
        EXPECT_FALSE(in.getButton(c.button)) << "one frame only";
        EXPECT_FALSE(in.getButtonDown(c.button));
    }
}

TEST(Input, VirtualButtonHeldWhileAnyHolderHolds) {
    Input in;
    in.pressVirtualButton("Fire");
    in.key(Key::Space, true);
    in.beginFrame();
    in.releaseVirtualButton("Fire");
    EXPECT_TRUE(in.getButton("Fire"));  // the key still holds it
    in.key(Key::Space, false);
    in.beginFrame();
    EXPECT_FALSE(in.getButton("Fire"));
    EXPECT_TRUE(in.getButtonUp("Fire"));
}

TEST(Input, LookAxesScaleWithScreenHeight) {
    struct Case {
        int height;
        float dragPixels;
        float expected;
    };
    // The same share of the screen height gives the same look value at every resolution.
    for (const Case c : {Case{720, 10, 1}, Case{1440, 20, 1}, Case{1080, 30, 2}}) {
        Input in;
        in.setScreenSize(c.height * 16 / 9, c.height);
        in.pointer({0, PointerPhase::Down, {100, 100}});
        in.beginFrame();
        in.pointer({0, PointerPhase::Move, {100 + c.dragPixels, 100 - c.dragPixels}});
        in.beginFrame();
        EXPECT_NEAR(in.getAxis("Mouse X"), c.expected, 1e-4) << c.height;
        EXPECT_NEAR(in.getAxis("Mouse Y"), c.expected, 1e-4) << c.height;  // up the screen is positive
        in.beginFrame();
        EXPECT_EQ(in.getAxis("Mouse X"), 0) << "a finger that rests does not turn the view";
    }
}

TEST(Input, TouchPhasesFollowTheFinger) {
    Input in;
    in.pointer({3, PointerPhase::Move, {5, 5}});  // hover of a finger never seen going down
    in.beginFrame();
    EXPECT_TRUE(in.touches().empty());

    in.pointer({3, PointerPhase::Down, {10, 10}});
    in.beginFrame();
    ASSERT_NE(in.touch(3), nullptr);
    EXPECT_EQ(in.touch(3)->phase, TouchPhase::Began);
    in.beginFrame();
    EXPECT_EQ(in.touch(3)->phase, TouchPhase::Stationary);
    in.pointer({3, PointerPhase::Move, {14, 10}});
    in.pointer({3, PointerPhase::Move, {20, 10}});
    in.beginFrame();
    EXPECT_EQ(in.touch(3)->phase, TouchPhase::Moved);
    EXPECT_EQ(in.touch(3)->delta, vec2(10, 0));
    in.pointer({3, PointerPhase::Up, {20, 10}});
    in.beginFrame();
    EXPECT_EQ(in.touch(3)->phase, TouchPhase::Ended);
    in.beginFrame();
    EXPECT_EQ(in.touch(3), nullptr);
}

TEST(Input, RouterMarksTouchesThatStartOnWidgets) {
    Input in;
    in.setPointerRouter([](const PointerEvent& e) { return e.position.x < 100; });
    in.pointer({0, PointerPhase::Down, {50, 50}});
    in.pointer({1, PointerPhase::Down, {500, 50}});
    in.beginFrame();
    in.pointer({0, PointerPhase::Move, {90, 50}});
    in.pointer({1, PointerPhase::Move, {510, 50}});
    in.beginFrame();
    EXPECT_TRUE(in.touch(0)->onWidget);
    EXPECT_FALSE(in.touch(1)->onWidget);
    EXPECT_NEAR(in.getAxis("Mouse X"), 1, 1e-4);  // only finger 1's 10 pixels
}

}  // namespace
}  // namespace ws
