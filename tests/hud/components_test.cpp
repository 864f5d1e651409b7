/*
 * Checks small timed and show/hide UI components in scenes built from inline JSON. Each test
 * builds its own TestScene, switches objects on or off, runs the clock for a set time, then reads
 * back active flags, fill amounts or text. No scene outlives its test or loop pass, so cases
 * cannot affect one another. Times are picked just short of or just past a threshold, so a changed
 * duration fails the check.
 */
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/game_test.h"
#include "support/test_scene.h"

namespace ws::test {
namespace {

class PanelComponents : public GameTest {
  protected:
    // Reads the object's own flag; the scenes here list their objects flat, so no parent's state
    // is missed.
    static bool on(TestScene& ts, const std::string& path) { return ts.object(path).activeSelf(); }
};

TEST_F(PanelComponents, FillImageFillsInEightSecondsThenHidesAndEmptiesItselfAndItsList) {
    // One pass has an object to switch off, the other an empty list, where Extra must stay on.
    for (const char* list : {R"(["@Extra"])", "[]"}) {
        SCOPED_TRACE(list);
        TestScene ts(std::string(R"({"objects": [
            {"name": "Bar", "components": [{"type": "Image", "imageType": "Filled", "fillAmount": 0},
                {"type": "fillimage", "image": "@Bar:Image", "ItemsToDisable": )") +
                     list + R"(}]},
            {"name": "Extra"}]})");
        auto& bar = ts.get<Image>("Bar");
        ts.run(4);
        EXPECT_NEAR(bar.fillAmount, 0.5f, 0.01f);
        // 8.05 s in total: the small excess over 8 keeps frame rounding from leaving the bar one
        // step short.
        ts.run(4.05);
        EXPECT_FALSE(on(ts, "Bar"));
        EXPECT_FLOAT_EQ(bar.fillAmount, 0.0f);
        EXPECT_EQ(on(ts, "Extra"), std::string(list) == "[]") << "the list goes with it";
        ts.object("Bar").setActive(true);
        // 2 s of 8 is 0.25, which holds only if the fill restarted from zero.
        ts.run(2);
        EXPECT_NEAR(bar.fillAmount, 0.25f, 0.01f) << "shown again, it fills from empty";
    }
}

TEST_F(PanelComponents, FillerImgFillsInSixSecondsOnlyWhileShown) {
    TestScene ts(R"({"objects": [{"name": "Bar", "components": [{"type": "Image", "imageType": "Filled",
        "fillAmount": 0}, {"type": "fillerimg", "img": "@Bar:Image"}]}]})");
    ts.run(3);
    EXPECT_NEAR(ts.get<Image>("Bar").fillAmount, 0.5f, 0.01f);
    ts.object("Bar").setActive(false);
    // Had these hidden 3 s counted, the bar would be full instead of at half.
    ts.run(3);
    EXPECT_NEAR(ts.get<Image>("Bar").fillAmount, 0.5f, 0.01f) << "a hidden bar keeps its fill";
    ts.object("Bar").setActive(true);
    ts.run(3.05);
    EXPECT_GE(ts.get<Image>("Bar").fillAmount, 1.0f);
    EXPECT_TRUE(on(ts, "Bar")) << "no end action";
}

TEST_F(PanelComponents, ShowThenHideHidesAfterFiveSecondsOfGameTime) {
    struct Case {
        float timeScale;
        // At scale 0.001, 4.9 game seconds are 4900 real ones: 19,600 frames of 0.25 s, against
        // 294,000 at 1/60.
        float frame;  // seconds of real time a frame
    };
    // 0.001: the pause and a won level; the wait stretches to 5000 s of real time.
    for (const Case c : {Case{1.0f, 1.0f / 60}, Case{0.001f, 0.25f}}) {
        SCOPED_TRACE(c.timeScale);
        TestScene ts(
            R"({"objects": [{"name": "Notice", "active": false, "components": [{"type": "ShowThenHide"}]}]})");
        // Set before the object is shown, so the whole wait runs at this scale.
        ts.engine.clock.timeScale = c.timeScale;
        ts.object("Notice").setActive(true);
        ts.run(4.9 / c.timeScale, c.frame);
        EXPECT_TRUE(on(ts, "Notice"));
        ts.run(0.2 / c.timeScale, c.frame);
        EXPECT_FALSE(on(ts, "Notice"));
    }
}

TEST_F(PanelComponents, AutoTypeStartsAfreshEachTimeItIsShown) {
    TestScene ts(
        R"({"objects": [{"name": "Line", "active": false, "components": [{"type": "Text", "text": "old"},
        {"type": "AutoType", "letterPause": 0.1, "StartTime": 0.5, "guiText": "@Line:Text", "message1": "GO ON"}]}]})");
    auto& text = ts.get<Text>("Line");
    ts.object("Line").setActive(true);
    // No frame has run yet: showing the object clears the old text by itself.
    EXPECT_EQ(text.text, "");
    ts.run(0.3);
    // Hidden and shown again within the start delay: one message, from its first letter.
    ts.object("Line").setActive(false);
    ts.object("Line").setActive(true);
    // 0.3 + 0.45 s is past the 0.5 s delay, so a countdown surviving from the first showing would
    // have typed by now.
    ts.run(0.45);
    EXPECT_EQ(text.text, "") << "the start delay begins again";
    // 0.55 s after the second showing: past the delay, but before a second letter 0.1 s later.
    ts.run(0.1);
    EXPECT_EQ(text.text, "G");
    ts.run(1);
    EXPECT_EQ(text.text, "GO ON");
}

TEST_F(PanelComponents, LiveSceneAndNativeFollowSwitchTheirObjectsWithTheirOwn) {
    TestScene ts(R"({"objects": [
        {"name": "Panel", "active": false, "components": [{"type": "LiveScene", "live": ["@Live0", "@Live1"],
            "Camera1": "@Camera"}, {"type": "nativeFollow", "native": "@Native"}]},
        {"name": "Empty", "active": false, "components": [{"type": "LiveScene", "live": [], "Camera1": "@Camera2"}]},
        {"name": "Live0", "active": false}, {"name": "Live1", "active": false}, {"name": "Native", "active": false},
        {"name": "Camera"}, {"name": "Camera2"}]})");
    ts.object("Panel").setActive(true);
    // Checked without running a frame, so the switching must happen within setActive.
    EXPECT_TRUE(on(ts, "Live0") && on(ts, "Live1") && on(ts, "Native"));
    EXPECT_FALSE(on(ts, "Camera"));
    ts.object("Panel").setActive(false);
    EXPECT_FALSE(on(ts, "Live0") || on(ts, "Live1") || on(ts, "Native"));
    EXPECT_TRUE(on(ts, "Camera"));
    // An empty list: only the camera goes off and comes back.
    ts.object("Empty").setActive(true);
    EXPECT_FALSE(on(ts, "Camera2"));
    ts.object("Empty").setActive(false);
    EXPECT_TRUE(on(ts, "Camera2"));
}

TEST_F(PanelComponents, ResultPanelsAreDressedAtTheirFirstShowingOnly) {
    for (const char* dress : {"successPanelDress", "failPanelDress"}) {
        SCOPED_TRACE(dress);
        TestScene ts(std::string(R"({"objects": [
            {"name": "Panel", "active": false, "components": [{"type": ")") +
                     dress + R"(", "ADS": "@Ad", "ItemstoDisable": ["@Stars"]}]},
            {"name": "Ad", "active": false}, {"name": "Stars", "active": false}]})");
        ts.object("Panel").setActive(true);
        ts.step();
        EXPECT_TRUE(on(ts, "Ad"));
        // Whatever the list's name suggests, its objects are switched on: Stars starts inactive.
        EXPECT_TRUE(on(ts, "Stars"));
        // Switched off by hand, so a second dressing would show up as Ad coming back on.
        ts.object("Ad").setActive(false);
        ts.object("Panel").setActive(false);
        ts.object("Panel").setActive(true);
        ts.step();
        EXPECT_FALSE(on(ts, "Ad")) << "dressed once";
    }
}

}  // namespace
}  // namespace ws::test
