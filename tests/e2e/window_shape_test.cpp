// A headless run in a window shape of its own (a phone held upright): what is laid out and
// projected before the one frame a picture draws works in the size the run was given.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/e2e_game.h"

namespace ws::test {
namespace {

using Rect = std::array<double, 4>;  // left, top, width, height in pixels

class PortraitRun : public DrivenGame {
  protected:
    PortraitRun() : DrivenGame("portrait", {"--size", "720x1280"}) {}
};

TEST_F(PortraitRun, LaysOutTheCanvasAndProjectsTheShowroomsLabelsForItsOwnSize) {
    ask({{"cmd", "load"}, {"scene", "Showroom"}});
    frames(5);
    EXPECT_EQ(ask({{"cmd", "where"}, {"path", "Canvas"}})["rect"].get<Rect>(), (Rect{0, 0, 720, 1280}));
    // The deer stands left of the middle of the first row, under the view's centre line: upright,
    // its label sits a third of the way across (a landscape projection put it at 571 of 720).
    const double x = ask({{"cmd", "where"}, {"path", "Canvas/Deer Label"}})["x"].get<double>();
    EXPECT_GT(x, 150);
    EXPECT_LT(x, 330);
}

// Upright, the showroom frames what it frames in a landscape window: every stand's label lies
// whole on screen at the same share of the width across as at 16:9, so each stays under its
// model, and the labels of a row stay apart.
TEST_F(PortraitRun, ShowsEveryShowroomStandWithItsLabelUnderIt) {
    const std::filesystem::path wideData = dir_ / "wide";
    std::filesystem::create_directories(wideData);
    ChildProcess wide({WS_EXE, "--headless", "--mute", "--drive", "--seed", "3", "--data-dir",
                       wideData.string(), "--size", "1280x720"});
    for (ChildProcess* game : {game_.get(), &wide}) {
        ask(*game, {{"cmd", "load"}, {"scene", "Showroom"}});
        ask(*game, {{"cmd", "step"}, {"frames", 5}});
    }
    const Json labels = ask({{"cmd", "find"}, {"component", "ScreenLabel"}, {"all", true}})["objects"];
    ASSERT_EQ(labels.size(), 22u);  // twelve animals, ten rifles
    std::vector<Rect> rects;
    for (const Json& label : labels) {
        const std::string path = label["path"];
        const Rect upright = ask({{"cmd", "where"}, {"path", path}})["rect"].get<Rect>();
        const Rect landscape = ask(wide, {{"cmd", "where"}, {"path", path}})["rect"].get<Rect>();
        EXPECT_GE(upright[0], 0) << path;
        EXPECT_LE(upright[0] + upright[2], 720) << path;
        EXPECT_GE(upright[1], 0) << path;
        EXPECT_LE(upright[1] + upright[3], 1280) << path;
        const double across = (upright[0] + upright[2] / 2) / 720,
                     wideAcross = (landscape[0] + landscape[2] / 2) / 1280;
        EXPECT_NEAR(across, wideAcross, 0.01) << path;
        for (const Rect& other : rects)
            EXPECT_FALSE(upright[0] < other[0] + other[2] && other[0] < upright[0] + upright[2] &&
                         upright[1] < other[1] + other[3] && other[1] < upright[1] + upright[3])
                << path << " overlaps another label";
        rects.push_back(upright);
    }
    ask(wide, {{"cmd", "quit"}});
    EXPECT_EQ(wide.finish(), 0);
}

// The first-person rifle in the hunt lies clear of every touch control, from 4:3 to 21:9 and upright,
// with the controls for either hand.
class WindowShapes : public E2eGame {
  protected:
    WindowShapes() : E2eGame("window_shapes") {}
};

TEST_F(WindowShapes, HuntsRifleLiesClearOfTheTouchControlsInEveryShape) {
    const char* const controls[] = {"MoveStick",  "BreathButton",  "ScopeButton",
                                    "FireButton", "ZoomOutButton", "ReloadButton"};
    int n = 0;
    for (const char* size : {"1024x768", "1280x720", "1680x720", "720x1280"})
        for (int leftHanded : {0, 1}) {
            const std::filesystem::path data = dir_ / std::to_string(n++);
            std::filesystem::create_directories(data);
            ChildProcess game({WS_EXE, "--headless", "--mute", "--drive", "--seed", "3", "--data-dir",
                               data.string(), "--size", size});
            const std::string at = std::string(size) + (leftHanded ? " left-handed" : "");
            for (const Json& r :
                 {Json{{"cmd", "prefs"}, {"key", "Tutorial"}, {"int", 1}},
                  Json{{"cmd", "prefs"}, {"key", "LeftHanded"}, {"int", leftHanded}},
                  Json{{"cmd", "static"},
                       {"class", "GlobalScripts"},
                       {"field", "CurrLevelIndex"},
                       {"value", 0}},
                  Json{{"cmd", "static"},
                       {"class", "Game_Controller_GZ1"},
                       {"field", "Forest"},
                       {"value", true}},
                  Json{{"cmd", "load"}, {"scene", "Game_Play_B"}}, Json{{"cmd", "step"}, {"frames", 2}},
                  Json{{"cmd", "tap"}, {"path", "Canvas/ObjectivePanel/Card/OK"}},
                  Json{{"cmd", "step"}, {"seconds", 1}}})
                ask(game, r);
            const Rect rifle = ask(game, {{"cmd", "get"},
                                          {"path", "Player/FPSCamera/Holder"},
                                          {"component", "GunPlacement"},
                                          {"field", "screenBox"}})["value"]
                                   .get<Rect>();
            EXPECT_GT(rifle[2] * rifle[3], 5000) << at << ": the rifle is in view";
            for (const char* c : controls) {
                const Rect r =
                    ask(game, {{"cmd", "where"}, {"path", std::string("Canvas/") + c}})["rect"].get<Rect>();
                EXPECT_FALSE(rifle[0] < r[0] + r[2] && r[0] < rifle[0] + rifle[2] && rifle[1] < r[1] + r[3] &&
                             r[1] < rifle[1] + rifle[3])
                    << at << ": the rifle lies under " << c;
            }
            ask(game, {{"cmd", "quit"}});
            EXPECT_EQ(game.finish(), 0) << at;
        }
}

}  // namespace
}  // namespace ws::test
