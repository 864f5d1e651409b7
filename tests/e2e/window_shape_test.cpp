// A headless run in a window shape of its own (a phone held upright): what is laid out and
// projected before the one frame a picture draws works in the size the run was given.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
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

bool overlaps(const Rect& a, const Rect& b) {
    return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
}

// Level 0's hunt in windows of every shape, from 4:3 to 21:9 and upright.
class WindowShapes : public E2eGame {
  protected:
    WindowShapes() : E2eGame("window_shapes") {}
    static constexpr const char* kSizes[] = {"1024x768", "1280x720", "1680x720", "720x1280", "540x1170"};
    // A hunt at `size`, played before (no hints) unless `tutorial` is 0, its objective closed a
    // second ago.
    std::unique_ptr<ChildProcess> hunt(const std::string& size, int leftHanded = 0, int tutorial = 1) {
        const std::filesystem::path data = dir_ / std::to_string(runs_++);
        std::filesystem::create_directories(data);
        auto game = std::make_unique<ChildProcess>(
            std::vector<std::string>{WS_EXE, "--headless", "--mute", "--drive", "--seed", "3", "--data-dir",
                                     data.string(), "--size", size});
        for (const Json& r :
             {Json{{"cmd", "prefs"}, {"key", "Tutorial"}, {"int", tutorial}},
              Json{{"cmd", "prefs"}, {"key", "LeftHanded"}, {"int", leftHanded}},
              Json{{"cmd", "static"}, {"class", "GlobalScripts"}, {"field", "CurrLevelIndex"}, {"value", 0}},
              Json{{"cmd", "static"}, {"class", "Game_Controller_GZ1"}, {"field", "Forest"}, {"value", true}},
              Json{{"cmd", "load"}, {"scene", "Game_Play_B"}}, Json{{"cmd", "step"}, {"frames", 2}},
              Json{{"cmd", "tap"}, {"path", "Canvas/ObjectivePanel/Card/OK"}},
              Json{{"cmd", "step"}, {"seconds", 1}}})
            ask(*game, r);
        return game;
    }
    Rect where(ChildProcess& game, const std::string& path) {
        return ask(game, {{"cmd", "where"}, {"path", path}})["rect"].get<Rect>();
    }
    void quit(ChildProcess& game, const std::string& at) {
        ask(game, {{"cmd", "quit"}});
        EXPECT_EQ(game.finish(), 0) << at;
    }

  private:
    int runs_ = 0;
};

// The first-person rifle lies clear of every touch control, with the controls for either hand, and
// is held as a player expects it: coming up from the bottom edge in the middle third of the screen
// (upright as well, where the controls stand up the side for it).
TEST_F(WindowShapes, HuntsRifleLiesClearOfTheTouchControlsInEveryShape) {
    const char* const controls[] = {"MoveStick",  "BreathButton",  "ScopeButton",
                                    "FireButton", "ZoomOutButton", "ReloadButton"};
    for (const char* size : kSizes)
        for (int leftHanded : {0, 1}) {
            auto game = hunt(size, leftHanded);
            const std::string at = std::string(size) + (leftHanded ? " left-handed" : "");
            const Rect rifle = ask(*game, {{"cmd", "get"},
                                           {"path", "Player/FPSCamera/Holder"},
                                           {"component", "GunPlacement"},
                                           {"field", "screenBox"}})["value"]
                                   .get<Rect>();
            EXPECT_GT(rifle[2] * rifle[3], 5000) << at << ": the rifle is in view";
            const Rect screen = where(*game, "Canvas");
            EXPECT_NEAR(rifle[1] + rifle[3], screen[3], 1)
                << at << ": the rifle comes up from the bottom edge";
            const double across = (rifle[0] + rifle[2] / 2) / screen[2];
            EXPECT_GT(across, 1.0 / 3) << at << ": the rifle is held in the middle";
            EXPECT_LT(across, 2.0 / 3) << at << ": the rifle is held in the middle";
            for (const char* c : controls)
                EXPECT_FALSE(overlaps(rifle, where(*game, std::string("Canvas/") + c)))
                    << at << ": the rifle lies under " << c;
            quit(*game, at);
        }
}

// Every menu screen lies whole on screen in every shape, and upright it is laid out across at least
// three quarters of the width (a layout scaled to keep the whole 1280-wide reference on a phone held
// upright came out at half size).
TEST_F(WindowShapes, MenuScreensLieWholeOnScreenAndUseAnUprightWindowsWidth) {
    struct Screen {
        std::vector<Json> open;  // from the main menu
        const char* first;       // the leftmost part of the screen's layout...
        const char* last;        // ...and the rightmost (the same for a card)
    };
    const Json back = {{"cmd", "load"}, {"scene", "MainMenu"}};
    auto tap = [](const char* path) { return Json{{"cmd", "tap"}, {"path", path}}; };
    const Screen screens[] = {
        {{}, "Canvas/MainMenuPanel/Range", "Canvas/MainMenuPanel/BestShots"},
        {{tap("Canvas/MainMenuPanel/Settings")}, "Canvas/SettingsPanel/Card", "Canvas/SettingsPanel/Card"},
        {{tap("Canvas/SettingsPanel/Card/Controls")},
         "Canvas/ControlsPanel/Card",
         "Canvas/ControlsPanel/Card"},
        {{back, tap("Canvas/MainMenuPanel/BestShots")},
         "Canvas/BestShotsPanel/Card",
         "Canvas/BestShotsPanel/Card"},
        {{back, tap("Canvas/MainMenuPanel/Play")},
         "Canvas/LevelSelection/Modes/ForestCard",
         "Canvas/LevelSelection/Modes/DesertCard"},
        {{tap("Canvas/LevelSelection/Modes/ForestCard"),
          {{"cmd", "step"}, {"seconds", 5.2}},
          tap("HouseInterstitial/Card/Close")},
         "Canvas/LevelSelection/ForestLevels/Grid",
         "Canvas/LevelSelection/ForestLevels/Grid"}};
    for (const char* size : kSizes) {
        const std::filesystem::path data = dir_ / (std::string("menu_") + size);
        std::filesystem::create_directories(data);
        ChildProcess game({WS_EXE, "--headless", "--mute", "--drive", "--seed", "3", "--data-dir",
                           data.string(), "--size", size});
        ask(game, back);
        for (const Screen& s : screens) {
            for (const Json& r : s.open) ask(game, r);
            ask(game, {{"cmd", "step"}, {"frames", 3}});
            const Rect screen = where(game, "Canvas"), a = where(game, s.first), b = where(game, s.last);
            for (const Rect& r : {a, b}) {
                EXPECT_GE(r[0], 0) << size << ": " << s.first;
                EXPECT_GE(r[1], 0) << size << ": " << s.first;
                EXPECT_LE(r[0] + r[2], screen[2] + 0.5) << size << ": " << s.last;
                EXPECT_LE(r[1] + r[3], screen[3] + 0.5) << size << ": " << s.last;
            }
            if (screen[3] > screen[2]) {
                EXPECT_GE(b[0] + b[2] - a[0], 0.75 * screen[2])
                    << size << ": " << s.first << " is small upright";
            }
        }
        quit(game, size);
    }
}

// The gameplay screen's panels lie whole on screen in every shape: the objective with the first
// hint over it (which covers none of the top bar), the pause panel and the failure panel.
TEST_F(WindowShapes, GameplayPanelsLieWholeOnScreenInEveryShape) {
    auto ui = [](const char* op) {
        return Json{
            {"cmd", "call"}, {"path", "GameController"}, {"component", "GamePlay_UI_Handler_B"}, {"op", op}};
    };
    const std::vector<std::pair<std::vector<Json>, std::vector<const char*>>> steps = {
        {{},
         {"Canvas/ObjectivePanel/Card", "Canvas/Tutorial/Hint0/Card", "Canvas/Tutorial/Hint0/Card/Left",
          "Canvas/Tutorial/Hint0/Card/Right"}},
        {{{{"cmd", "tap"}, {"path", "Canvas/ObjectivePanel/Card/OK"}}, ui("OnTapPause")},
         {"Canvas/PausePanel/Card"}},
        {{ui("OnTapResume"),
          {{"cmd", "set"},
           {"path", "GameManager"},
           {"component", "TimerF"},
           {"field", "time"},
           {"value", 0.5}},
          {{"cmd", "step"}, {"seconds", 1}}},
         {"Canvas/FailedPanel/Card"}}};
    for (const char* size : kSizes) {
        const std::filesystem::path data = dir_ / (std::string("panels_") + size);
        std::filesystem::create_directories(data);
        ChildProcess game({WS_EXE, "--headless", "--mute", "--drive", "--seed", "3", "--data-dir",
                           data.string(), "--size", size});
        for (const Json& r :
             {Json{{"cmd", "static"}, {"class", "GlobalScripts"}, {"field", "CurrLevelIndex"}, {"value", 0}},
              Json{{"cmd", "static"}, {"class", "Game_Controller_GZ1"}, {"field", "Forest"}, {"value", true}},
              Json{{"cmd", "load"}, {"scene", "Game_Play_B"}}})
            ask(game, r);
        for (const auto& [open, parts] : steps) {
            const bool first = &parts == &steps.front().second;
            for (const Json& r : open) ask(game, r);
            ask(game, {{"cmd", "step"}, {"frames", 3}});
            const Rect screen = where(game, "Canvas");
            for (const char* part : parts) {
                const Rect r = where(game, part);
                EXPECT_TRUE(r[0] >= 0 && r[1] >= 0 && r[0] + r[2] <= screen[2] + 0.5 &&
                            r[1] + r[3] <= screen[3] + 0.5)
                    << size << ": " << part << " runs off the screen";
            }
            if (first) {
                for (const char* top :
                     {"Canvas/TimerPanel", "Canvas/HealthBar", "Canvas/KillPanel", "Canvas/PauseButton"})
                    EXPECT_FALSE(overlaps(where(game, "Canvas/Tutorial/Hint0/Card"), where(game, top)))
                        << size << ": the first hint covers " << top;
            }
        }
        quit(game, size);
    }
}

// A first hunt's hints point at their controls in every shape: each arrow lies within its own
// width of its control's rect (upright, the controls stand up the side and the hints go with them).
TEST_F(WindowShapes, TutorialArrowsLieByTheirControlsInEveryShape) {
    struct Hint {
        double after;  // seconds after the previous hint's picture
        std::vector<std::pair<const char*, const char*>> arrows;
    };
    const Hint hints[] = {{5.5, {{"Hint1/Arrow", "ScopeButton"}, {"Hint2/Arrow", "ZoomOutButton"}}},
                          {5, {{"Hint3/Arrow", "BreathButton"}}},
                          {5, {{"Hint4/Arrow", "FireButton"}}}};
    for (const char* size : kSizes) {
        auto game = hunt(size, 0, 0);
        for (const Hint& h : hints) {
            ask(*game, {{"cmd", "step"}, {"seconds", h.after}});
            for (const auto& [arrow, control] : h.arrows) {
                const Rect a = where(*game, std::string("Canvas/Tutorial/") + arrow),
                           c = where(*game, std::string("Canvas/") + control);
                const double x = a[0] + a[2] / 2, y = a[1] + a[3] / 2;
                const double dx = std::max({c[0] - x, 0.0, x - c[0] - c[2]}),
                             dy = std::max({c[1] - y, 0.0, y - c[1] - c[3]});
                EXPECT_LE(std::hypot(dx, dy), a[2]) << size << ": " << arrow << " is not by " << control;
            }
        }
        quit(*game, size);
    }
}

// Aimed at an animal, the reticle, the distance, the zone under the aim and the kill counter are
// all shown and lie apart; after a kill, so do the shot report card, the zone's label and score
// under it, the timer, the health bar, the kill counter, the pause button and the reticle.
TEST_F(WindowShapes, HudPartsAndTheShotReportLieApartInEveryShape) {
    const std::vector<const char*> aimed = {"Canvas/SimpleAim", "Canvas/Distance", "Canvas/ZoneUnderAim",
                                            "Canvas/KillPanel"};
    const std::vector<const char*> reported = {"Canvas/ShotCard",    "Canvas/hitText",   "Canvas/ScoreText",
                                               "Canvas/TimerPanel",  "Canvas/HealthBar", "Canvas/KillPanel",
                                               "Canvas/PauseButton", "Canvas/SimpleAim"};
    const double pi = 3.14159265358979;
    for (const char* size : kSizes) {
        auto game = hunt(size);
        auto get = [&](const char* path, const char* component, const char* field) {
            return ask(*game,
                       {{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
        };
        auto set = [&](const char* path, const char* component, const char* field, const Json& value) {
            ask(*game, {{"cmd", "set"},
                        {"path", path},
                        {"component", component},
                        {"field", field},
                        {"value", value}});
        };
        auto shown = [&](const char* path) {
            return ask(*game, {{"cmd", "find"}, {"path", path}})["objects"][0]["activeInHierarchy"]
                .get<bool>();
        };
        set("Stag", "AnimalBehaviour", "enabled", false);
        const Json stag = get("Stag", "Transform", "position");
        const double x = stag[0], y = stag[1], z = stag[2];
        // From one side of the stag or another, 30 m off, until the ground does not hide it.
        for (const auto& [ox, oz] : {std::pair{30.0, 0.0}, {-30.0, 0.0}, {0.0, 30.0}, {0.0, -30.0}}) {
            set("Player", "Transform", "position", {x + ox, y + 3, z + oz});
            ask(*game, {{"cmd", "step"}, {"seconds", 1.5}});
            for (int i = 0; i < 3; ++i) {  // turned to its chest, again as the hunter settles
                const Json eye = get("Player/FPSCamera", "Transform", "position");
                const double dx = x - double(eye[0]), dy = y + 1 - double(eye[1]), dz = z - double(eye[2]);
                set("Player", "FPSController", "rotationX", std::atan2(dx, dz) * 180 / pi);
                set("Player", "FPSController", "rotationY",
                    std::asin(dy / std::sqrt(dx * dx + dy * dy + dz * dz)) * 180 / pi);
                ask(*game, {{"cmd", "step"}, {"frames", 2}});
            }
            if (shown("Canvas/Distance")) break;
        }
        auto apart = [&](const std::vector<const char*>& parts) {
            std::vector<Rect> rects;
            for (const char* part : parts) {
                ASSERT_TRUE(shown(part)) << size << " " << part;
                const Rect r = where(*game, part);
                for (size_t k = 0; k < rects.size(); ++k)
                    EXPECT_FALSE(overlaps(r, rects[k])) << size << ": " << part << " over " << parts[k];
                rects.push_back(r);
            }
        };
        apart(aimed);
        // A shot at the chest; where it wounded without killing, the stag dies of it now.
        set("Player/FPSCamera/Holder/Rifle0", "Gun", "Spread", 0);
        ask(*game, {{"cmd", "call"},
                    {"path", "Player/FPSCamera/Holder/Rifle0"},
                    {"component", "Gun"},
                    {"op", "Shoot"}});
        ask(*game, {{"cmd", "step"}, {"seconds", 0.5}});
        ASSERT_TRUE(shown("Canvas/hitText")) << size << ": the shot scored";
        if (!shown("Canvas/ShotCard"))
            ask(*game, {{"cmd", "call"},
                        {"path", "Stag"},
                        {"component", "DamageManager"},
                        {"op", "Dead"},
                        {"arg", 0}});
        ask(*game, {{"cmd", "step"}, {"frames", 2}});
        apart(reported);
        quit(*game, size);
    }
}

}  // namespace
}  // namespace ws::test
