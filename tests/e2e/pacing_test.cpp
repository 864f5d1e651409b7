// Battery-friendly pacing through the real executable: frames the pacer lets draw per second of
// the run's (virtual) real time, in the menu, in play, paused, and at the quality levels.
#include <gtest/gtest.h>

#include "support/e2e_game.h"

namespace ws::test {
namespace {

class Pacing : public DrivenGame {
  protected:
    Pacing() : DrivenGame("pacing") {}
    // Frames drawn a second over the next two seconds.
    double drawnPerSecond() {
        const Json a = ask({{"cmd", "clock"}});
        ask({{"cmd", "step"}, {"seconds", 2}});
        const Json b = ask({{"cmd", "clock"}});
        return (b["framesDrawn"].get<double>() - a["framesDrawn"].get<double>()) /
               (b["realtime"].get<double>() - a["realtime"].get<double>());
    }
    void hunt() {
        ask({{"cmd", "prefs"}, {"key", "Tutorial"}, {"int", 1}});
        ask({{"cmd", "static"}, {"class", "GlobalScripts"}, {"field", "CurrLevelIndex"}, {"value", 0}});
        ask({{"cmd", "static"}, {"class", "Game_Controller_GZ1"}, {"field", "Forest"}, {"value", true}});
        ask({{"cmd", "load"}, {"scene", "Game_Play_B"}});
        ask({{"cmd", "step"}, {"frames", 2}});
        ask({{"cmd", "tap"}, {"path", "Canvas/ObjectivePanel/Card/OK"}});
    }
};

TEST_F(Pacing, TheMenuAndThePauseDrawHalfAsOftenAsPlay) {
    ask({{"cmd", "load"}, {"scene", "MainMenu"}});
    const double menu = drawnPerSecond();
    hunt();
    const double play = drawnPerSecond();
    ask({{"cmd", "tap"}, {"path", "Canvas/PauseButton"}});
    const double paused = drawnPerSecond();
    EXPECT_NEAR(menu, 30, 1);
    EXPECT_NEAR(play, 60, 1);
    EXPECT_NEAR(paused, 30, 1);
    EXPECT_LT(menu, play);
}

// The play rate is the quality level's: the two lowest levels draw 30 frames a second in play.
TEST_F(Pacing, ThePlayRateFollowsTheQualityLevel) {
    hunt();
    for (auto [level, rate] : {std::pair{"Very Low", 30}, {"Medium", 60}, {"Ultra", 60}}) {
        SCOPED_TRACE(level);
        ask({{"cmd", "quality"}, {"level", level}});
        EXPECT_EQ(ask({{"cmd", "clock"}})["frameRate"], rate);
        EXPECT_NEAR(drawnPerSecond(), rate, 1);
    }
}

}  // namespace
}  // namespace ws::test
