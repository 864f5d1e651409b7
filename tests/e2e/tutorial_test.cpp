// The first-play tutorial through the real executable: hint 0 with the objective panel, the hints
// going on through the pause and a failure, the key written 20 s after OK, nothing the next time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/json.h"
#include "support/child_process.h"
#include "support/e2e_game.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

class TutorialPlay : public E2eGame {
  protected:
    TutorialPlay() : E2eGame("tutorial") {}
    bool shown(ChildProcess& p, const std::string& path) {
        const Json found = ask(p, {{"cmd", "find"}, {"path", path}})["objects"];
        return !found.empty() && found[0]["activeInHierarchy"].get<bool>();
    }
    std::string hints(ChildProcess& p) {
        std::string on;
        for (int k = 0; k < 5; ++k)
            if (shown(p, "Canvas/Tutorial/Hint" + std::to_string(k))) on += std::to_string(k);
        return on;
    }
    void step(ChildProcess& p, double seconds) { ask(p, {{"cmd", "step"}, {"seconds", seconds}}); }
    int key(ChildProcess& p) { return ask(p, {{"cmd", "prefs"}, {"key", "Tutorial"}})["int"]; }
};

TEST_F(TutorialPlay, AFirstPlayShowsTheHintsThroughPauseAndFailureAndASecondPlayNone) {
    ChildProcess game(
        {WS_EXE, "--headless", "--mute", "--drive", "--seed", "1", "--data-dir", dir_.string()});
    ask(game, {{"cmd", "static"}, {"class", "GlobalScripts"}, {"field", "CurrLevelIndex"}, {"value", 0}});
    ask(game, {{"cmd", "static"}, {"class", "Game_Controller_GZ1"}, {"field", "Forest"}, {"value", true}});
    ask(game, {{"cmd", "load"}, {"scene", "Game_Play_B"}});
    step(game, 1);
    EXPECT_TRUE(shown(game, "Canvas/ObjectivePanel"));
    EXPECT_EQ(hints(game), "0");

    ask(game, {{"cmd", "tap"}, {"path", "Canvas/ObjectivePanel/Card/OK"}});
    step(game, 2);
    ask(game, {{"cmd", "tap"}, {"path", "Canvas/PauseButton"}});
    step(game, 2.9);
    EXPECT_EQ(hints(game), "0");
    step(game, 0.2);  // 5.1 s after OK, paused all along
    EXPECT_TRUE(shown(game, "Canvas/PausePanel"));
    EXPECT_EQ(hints(game), "12");
    ask(game, {{"cmd", "tap"}, {"path", "Canvas/PausePanel/Card/Resume"}});
    step(game, 5);
    EXPECT_EQ(hints(game), "3");
    ask(game, {{"cmd", "call"},
               {"path", "GameController"},
               {"component", "GamePlay_UI_Handler_B"},
               {"op", "Level_Failed"}});
    step(game, 9.8);  // 19.9 s after OK, behind the failure panel
    EXPECT_TRUE(shown(game, "Canvas/FailedPanel"));
    EXPECT_EQ(hints(game), "4");
    EXPECT_EQ(key(game), 0) << "not before the end";
    step(game, 0.2);
    EXPECT_EQ(hints(game), "");
    EXPECT_EQ(key(game), 1);

    // The next play: no hint, and OK starts nothing.
    ask(game, {{"cmd", "tap"}, {"path", "Canvas/FailedPanel/Card/Restart"}});
    step(game, 9);
    EXPECT_TRUE(shown(game, "Canvas/ObjectivePanel"));
    EXPECT_EQ(hints(game), "");
    ask(game, {{"cmd", "tap"}, {"path", "Canvas/ObjectivePanel/Card/OK"}});
    step(game, 6);
    EXPECT_EQ(hints(game), "");
    ask(game, {{"cmd", "quit"}});
    EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace ws::test
