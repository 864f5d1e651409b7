/*
 * Checks the tutorial's hints on a scene with five hint objects and one handler. Hint 0 waits
 * until startSequence() is called; from then on the hints change in real time, at five-second
 * intervals, whatever the time scale. Once the last hint has gone, the "Tutorial" key is saved,
 * and a saved key keeps the hints away on a later start.
 */
#include <gtest/gtest.h>

#include "level/TutorialHandler.h"
#include "platform/store/pref_store.h"
#include "state/game_test.h"
#include "support/test_scene.h"

namespace ws::test {
namespace {

class Tutorial : public GameTest {
  protected:
    static std::string scene() {
        return R"({"objects": [
            {"name": "Tutorial", "components": [{"type": "TutorialHandler",
                "TutorialObjects": ["@Hints/H0", "@Hints/H1", "@Hints/H2", "@Hints/H3", "@Hints/H4"]}]},
            {"name": "Hints", "children": [{"name": "H0", "active": false}, {"name": "H1", "active": false},
                {"name": "H2", "active": false}, {"name": "H3", "active": false}, {"name": "H4", "active": false}]}]})";
    }
    // The hints on screen, as a string of their numbers ("12").
    static std::string shown(TestScene& ts) {
        std::string on;
        for (int k = 0; k < 5; ++k)
            if (ts.object("Hints/H" + std::to_string(k)).activeSelf()) on += std::to_string(k);
        return on;
    }
};

TEST_F(Tutorial, HintsFollowEachOtherInRealTimeWhateverTheClockAndTheKeyComesLast) {
    struct Case {
        const char* what;
        float timeScale;  // set at OK: play, the pause, a failed level's near freeze
    };
    // At 0.001 twenty real seconds are 0.02 scaled ones, so a sequence on scaled time would not
    // get past hint 0.
    for (const Case c : {Case{"play", 1.0f}, Case{"paused", 0.001f}, Case{"failed", 0.0001f}}) {
        SCOPED_TRACE(c.what);
        TestScene ts(scene(), installForGame);
        ts.step();
        EXPECT_EQ(shown(ts), "0") << "hint 0 waits with the objective panel";
        // Without startSequence() the passing of time moves nothing.
        ts.run(3);
        EXPECT_EQ(shown(ts), "0");
        TutorialHandler::instsnce->startSequence("Tutorialss");
        ts.engine.clock.timeScale = c.timeScale;
        // Real seconds after OK, and the hints on screen then.
        const std::pair<double, const char*> timeline[] = {{4.9, "0"},  {5.1, "12"}, {9.9, "12"}, {10.1, "3"},
                                                           {14.9, "3"}, {15.1, "4"}, {19.9, "4"}, {20.1, ""}};
        double at = 0;
        for (const auto& [t, hints] : timeline) {
            // run() takes a duration and the table holds moments, so the difference is run: 0.2 s
            // from 4.9 to 5.1.
            ts.run(t - at);
            at = t;
            EXPECT_EQ(shown(ts), hints) << t << " s after OK";
            EXPECT_EQ(prefs().getInt("Tutorial"), t < 20 ? 0 : 1) << t << " s after OK";
        }
        // A key left at 1 would show no hint in the next case.
        prefs().setInt("Tutorial", 0);
    }
}

TEST_F(Tutorial, ASeenTutorialShowsNoHint) {
    TestScene ts(scene(), installForGame);
    prefs().setInt("Tutorial", 1);  // before the first frame, where the controller begins
    ts.run(1);
    EXPECT_EQ(shown(ts), "");
}

}  // namespace
}  // namespace ws::test
