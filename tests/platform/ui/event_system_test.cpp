/*
 * Plays finger presses, moves and releases through the event system and checks what buttons,
 * sliders, hold buttons and joysticks make of them. A test queues touches by finger number with
 * down, move and up, then calls step to run a frame, and reads the outcome from listeners or from
 * the input axes and buttons. Probe components record the calls made through listeners set up as
 * data, next to listeners added in code. Positions are screen pixels with y growing downwards.
 */
#include "platform/ui/event_system.h"

#include "platform/core/json.h"
#include "platform/ui/button.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "ui_fixture.h"

namespace ws {
namespace {

// Puts one button in the middle of the screen and a Probe in the scene. Both pointers refer to
// components that belong to scene objects, while the log belongs to the fixture and is shared by
// the probe and the code listeners, so it shows the order of their calls.
class Buttons : public UiTest {
  protected:
    Buttons() {
        SceneObject& o = widget("Play", vec2(0.5f), vec2(0), vec2(200, 80));  // centre (640, 360) px
        o.addComponent<Image>();
        button = &o.addComponent<Button>();
        SceneObject& p = scene().createObject("Probe");
        probe = &p.addComponent<Probe>();
        probe->log = &log;
    }
    Button* button;
    Probe* probe;
    std::vector<std::string> log;
};

TEST_F(Buttons, TapRunsFileListenersThenCodeListenersOnlyWhenInteractableAndInside) {
    ReadContext ctx("menu.scene.json", "/objects/0/components/1");
    // Reading a listener looks up its target by path, so this lookup must be set before read is
    // called.
    ctx.findObject = [this](std::string_view path) { return scene().find(path); };
    button->type().findField("onClick")->read(
        button, Json::parse(R"([{"target": "@Probe:Probe", "op": "Hit"}])"), ctx);
    button->addListener([this] { log.push_back("code"); });

    struct Case {
        const char* what;
        vec2 at;
        bool interactable;
        std::vector<std::string> expected;
    };
    // The button covers 540 to 740 across and 320 to 400 down, so (700, 380) is inside and (300,
    // 380) lies to its left.
    const Case cases[] = {
        {"inside", {700, 380}, true, {"file", "code"}},
        {"outside", {300, 380}, true, {}},
        {"not interactable", {640, 360}, false, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        button->interactable = c.interactable;
        tap(c.at);
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST_F(Buttons, ReleasingOffTheButtonDoesNotClick) {
    button->addListener([this] { log.push_back("code"); });
    down(0, {640, 360});
    // Running a frame here lets the press land on the button before the finger leaves it.
    step();
    move(0, {100, 100});
    up(0, {100, 100});
    step();
    EXPECT_TRUE(log.empty());
}

TEST_F(Buttons, ListenerTargetAndOperationAreCheckedWhenRead) {
    ReadContext ctx("menu.scene.json", "/objects/0/components/1/onClick");
    ctx.findObject = [this](std::string_view path) { return scene().find(path); };
    const FieldInfo* f = button->type().findField("onClick");
    struct Case {
        const char* json;
        const char* pointer;
    };
    // Each expected pointer is the context's path followed by the entry's index and the key at
    // fault. An argument is refused here because Hit is given one it does not take.
    for (const Case& c : {Case{R"([{"target": "@Probe:Probe", "op": "Hitt"}])", "/0/op"},
                          Case{R"([{"target": "@Nowhere:Probe", "op": "Hit"}])", "/0/target"},
                          Case{R"([{"target": "@Probe:Probe", "op": "Hit", "arg": 3}])", "/0/arg"}}) {
        try {
            f->read(button, Json::parse(c.json), ctx);
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "menu.scene.json");
            EXPECT_EQ(e.pointer(), std::string("/objects/0/components/1/onClick") + c.pointer) << e.what();
        }
    }
}

TEST_F(UiTest, SliderFollowsDragAndCodeWithWholeNumbers) {
    // A slider 400 wide with a slide area inset 10 on each side: the area spans x 450..830 px.
    SceneObject& s = widget("Zoom", vec2(0.5f), vec2(0), vec2(400, 40));
    s.addComponent<Image>();
    SceneObject& area = widget("Area", vec2(0.5f), vec2(0), vec2(0), &s);
    // An inset of 10 on both sides leaves 380 of the 400 px. The value is (x - 450) / 380 times
    // the maximum of 4, so 0.3 of the way along gives 1.2.
    area.getComponent<RectTransform>()->stretch(10);
    SceneObject& handle = widget("Handle", vec2(0.5f), vec2(0), vec2(20, 40), &area);
    auto& slider = s.addComponent<Slider>();
    slider.maxValue = 4;
    slider.wholeNumbers = true;
    slider.handleRect = handle.getComponent<RectTransform>();
    SceneObject& p = scene().createObject("Probe");
    Probe& probe = p.addComponent<Probe>();
    UiCall call;
    call.target = &probe;
    call.op = "Take";
    slider.onValueChanged.push_back(call);  // no argument of its own: it gets the value
    std::vector<float> code;
    slider.addListener([&](float v) { code.push_back(v); });

    down(0, {450 + 380 * 0.3f, 360});  // 1.2 rounds to 1
    step();
    move(0, {450 + 380 * 0.34f, 380});  // 1.36: still 1, no call
    step();
    move(0, {2000, 360});  // past the end: clamped to 4
    up(0, {2000, 360});
    step();
    // Three positions give two calls, because listeners run when the rounded value changes and not
    // on each move.
    EXPECT_EQ(probe.values, (std::vector<float>{1, 4}));
    EXPECT_EQ(code, probe.values);
    // The handle is placed by its anchor as a share of the area: 4 of 4 is 1. The value 2 set
    // below gives 0.5, which is x = 640.
    EXPECT_FLOAT_EQ(handle.getComponent<RectTransform>()->anchorMin.x, 1);

    slider.setValue(2.4f);
    slider.setValue(2.2f);  // rounds to the same 2
    EXPECT_EQ(probe.values, (std::vector<float>{1, 4, 2}));
    EXPECT_NEAR(handle.getComponent<RectTransform>()->pixelRect().centre().x, 450 + 380 * 0.5f, 0.01);
}

TEST_F(UiTest, FireHeldWithOneFingerWhileTheOtherLooks) {
    // The anchor is the bottom right corner and the offset points inwards: the right edge is 1280
    // - 40 = 1240 and the bottom edge 720 - 40 = 680.
    SceneObject& fire = widget("Fire", vec2(1, 0), vec2(-40, 40), vec2(120, 120));  // px 1120..1240, 560..680
    fire.addComponent<Image>();
    fire.addComponent<HoldButton>();

    down(1, {1180, 620});
    down(0, {400, 300});
    step();
    EXPECT_TRUE(input().getButton("Fire"));
    EXPECT_TRUE(input().getButtonDown("Fire"));
    // A finger that went down on a widget is marked as such, which keeps its later moves out of
    // the look axes.
    EXPECT_TRUE(input().touch(1)->onWidget);
    EXPECT_FALSE(input().touch(0)->onWidget);

    move(1, {1190, 600});  // the fire finger wobbles: no look
    step();
    EXPECT_EQ(input().getAxis("Mouse X"), 0);
    EXPECT_EQ(input().getAxis("Mouse Y"), 0);

    move(0, {420, 290});  // the look finger drags right and up
    step();
    EXPECT_TRUE(input().getButton("Fire"));
    // 20 px to the right read as 2 and 10 px up as 1, so an axis gets a tenth of the pixels moved.
    // Moving up lowers y but counts as positive.
    EXPECT_NEAR(input().getAxis("Mouse X"), 2, 1e-4);
    EXPECT_NEAR(input().getAxis("Mouse Y"), 1, 1e-4);

    up(1, {1190, 600});
    step();
    EXPECT_FALSE(input().getButton("Fire"));
    EXPECT_TRUE(input().getButtonUp("Fire"));
}

TEST_F(UiTest, HiddenHoldButtonLetsGo) {
    SceneObject& fire = widget("Fire", vec2(0.5f), vec2(0), vec2(100, 100));
    fire.addComponent<Image>();
    fire.addComponent<HoldButton>();
    down(0, {640, 360});
    step();
    // The finger stays down and no release is ever sent, so the button has to let go because it
    // was hidden.
    fire.setActive(false);
    step();  // the frame it went down in still reads the press
    EXPECT_FALSE(input().getButton("Fire"));
}

TEST_F(UiTest, JoystickDrivesMovementAxes) {
    SceneObject& stick = widget("Stick", vec2(0, 0), vec2(0), vec2(200, 200));  // centre (100, 620) px
    stick.addComponent<Image>();
    auto& joy = stick.addComponent<Joystick>();
    down(0, {100, 620});
    step();
    move(0, {300, 620});  // two radii right: clamped to 1
    step();
    EXPECT_NEAR(input().getAxis("Horizontal"), 1, 1e-4);
    EXPECT_NEAR(input().getAxis("Vertical"), 0, 1e-4);
    move(0, {100, 570});  // half a radius up the screen
    step();
    // The stick's radius is 100 px, and 620 - 570 = 50 px is half of it. Up is positive although
    // the screen's y falls.
    EXPECT_NEAR(joy.value().y, 0.5f, 1e-4);
    up(0, {100, 570});
    step();
    // Lifting the finger brings the axis back to exactly zero.
    EXPECT_EQ(input().getAxis("Vertical"), 0);
}

TEST_F(UiTest, TopmostRaycastTargetCatchesTheFinger) {
    SceneObject& back = widget("Back", vec2(0.5f), vec2(0), vec2(400, 400));
    back.addComponent<Image>();
    auto& behind = back.addComponent<Button>();
    // Created after Back, so it is painted over it and is the first to be offered the finger where
    // the two overlap.
    SceneObject& front = widget("Front", vec2(0.5f), vec2(0), vec2(100, 100));
    auto& frontImage = front.addComponent<Image>();
    auto& inFront = front.addComponent<Button>();
    int backClicks = 0, frontClicks = 0;
    behind.addListener([&] { ++backClicks; });
    inFront.addListener([&] { ++frontClicks; });

    tap({640, 360});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    frontImage.raycastTarget = false;  // lets fingers through to what is behind
    tap({640, 360});
    EXPECT_EQ(backClicks, 1);
}

}  // namespace
}  // namespace ws
