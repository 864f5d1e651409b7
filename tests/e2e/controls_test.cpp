// The controls settings in the real game: chosen in the menu's settings, saved, and laid out on
// the gameplay screen at once; the aiming mark that changes shape on a zone.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "support/e2e_game.h"

namespace ws::test {
namespace {

using Rect = std::array<double, 4>;  // left, top, width, height in pixels

const char* kControls[] = {"FireButton",   "ScopeButton", "ZoomOutButton", "ReloadButton",
                           "BreathButton", "MoveStick",   "ZoomSlider",    "InfraredBtn"};

class Controls : public DrivenGame {
  protected:
    Controls() : DrivenGame("controls") {}
    Rect rect(const std::string& control) {
        return ask({{"cmd", "where"}, {"path", "Canvas/" + control}})["rect"].get<Rect>();
    }
    // Level 13 in the forest, past its objective, with the scope up: every control is on screen
    // (the infrared button shows on this level, the zoom slider with the scope).
    void play() {
        ask({{"cmd", "prefs"}, {"key", "Tutorial"}, {"int", 1}});
        ask({{"cmd", "static"}, {"class", "GlobalScripts"}, {"field", "CurrLevelIndex"}, {"value", 13}});
        ask({{"cmd", "static"}, {"class", "Game_Controller_GZ1"}, {"field", "Forest"}, {"value", true}});
        ask({{"cmd", "load"}, {"scene", "Game_Play_B"}});
        frames(2);
        ask({{"cmd", "tap"}, {"path", "Canvas/ObjectivePanel/Card/OK"}});
        ask({{"cmd", "call"},
             {"path", "Player/FPSCamera/Holder/Rifle0"},
             {"component", "Gun"},
             {"op", "ZoomButton"}});
        frames(2);
    }
};

TEST_F(Controls, TheLeftHandedLayoutMirrorsEveryControlAtOnce) {
    play();
    const int width = 1280;  // the window's default size
    std::vector<Rect> right;
    for (const char* c : kControls) right.push_back(rect(c));
    ask({{"cmd", "prefs"}, {"key", "LeftHanded"}, {"int", 1}});
    frames(1);
    for (size_t i = 0; i < std::size(kControls); ++i) {
        SCOPED_TRACE(kControls[i]);
        const Rect r = right[i], l = rect(kControls[i]);
        EXPECT_NEAR(l[0], width - r[0] - r[2], 0.5);  // the same gap from the other edge
        EXPECT_NEAR(l[1], r[1], 0.5);
        EXPECT_NEAR(l[2], r[2], 0.5);
        EXPECT_NEAR(l[3], r[3], 0.5);
        EXPECT_NE(l[0] + l[2] / 2 < width / 2.0, r[0] + r[2] / 2 < width / 2.0) << "on the other side";
    }
}

// Size grows each control and its distance from its corner alike; opacity fades all it draws.
TEST_F(Controls, SizeAndOpacityApplyAtOnce) {
    play();
    const Rect before = rect("FireButton");
    const double alpha = get("Canvas/FireButton", "Image", "colour")[3].get<double>();
    ask({{"cmd", "prefs"}, {"key", "ControlSize"}, {"int", 150}});
    ask({{"cmd", "prefs"}, {"key", "ControlOpacity"}, {"int", 40}});
    frames(1);
    const Rect after = rect("FireButton");
    EXPECT_NEAR(after[2], before[2] * 1.5, 0.5);
    // Its right and bottom gaps to the screen's corner grow by as much.
    const double rightGap = 1280 - before[0] - before[2], bottomGap = 720 - before[1] - before[3];
    EXPECT_NEAR(1280 - after[0] - after[2], rightGap * 1.5, 1.0);
    EXPECT_NEAR(720 - after[1] - after[3], bottomGap * 1.5, 1.0);
    EXPECT_NEAR(get("Canvas/FireButton", "Image", "colour")[3].get<double>(), alpha * 0.4, 0.01);
    EXPECT_NEAR(get("Canvas/FireButton/Label", "Text", "colour")[3].get<double>(), 0.4, 0.01);
}

// The settings panel saves what the player chose; the next level starts with it.
TEST_F(Controls, TheMenuSavesTheChoiceAndTheGameplayScreenUsesIt) {
    ask({{"cmd", "load"}, {"scene", "MainMenu"}});
    frames(3);
    ask({{"cmd", "tap"}, {"path", "Canvas/MainMenuPanel/Settings"}});
    ask({{"cmd", "tap"}, {"path", "Canvas/SettingsPanel/Card/Controls"}});
    ask({{"cmd", "tap"}, {"path", "Canvas/ControlsPanel/Card/Hand"}});
    ask({{"cmd", "tap"}, {"path", "Canvas/ControlsPanel/Card/Mark"}});
    EXPECT_EQ(get("Canvas/ControlsPanel/Card/Hand/Label", "Text", "text"), "LEFT-HANDED");
    EXPECT_EQ(get("Canvas/ControlsPanel/Card/Mark/Label", "Text", "text"), "MARK: COLOUR ONLY");
    set("Canvas/ControlsPanel/Card/Sensitivity", "Slider", "value", 250);
    ask({{"cmd", "call"},
         {"path", "Canvas/ControlsPanel/Card"},
         {"component", "ControlsPanel"},
         {"op", "SlidersFun"}});
    EXPECT_EQ(ask({{"cmd", "prefs"}, {"key", "LeftHanded"}})["int"], 1);
    EXPECT_EQ(ask({{"cmd", "prefs"}, {"key", "AimMarkShape"}})["int"], 0);
    EXPECT_EQ(ask({{"cmd", "prefs"}, {"key", "LookSensitivity"}})["int"], 250);
    play();
    EXPECT_LT(rect("FireButton")[0], 640) << "fire is on the left";
    EXPECT_GT(rect("MoveStick")[0], 640) << "the stick is on the right";
    // The look speed is the rifle's own times the setting.
    const double own = get("Player/FPSCamera/Holder/Rifle0", "Gun", "MouseSensitiveZoom").get<double>();
    EXPECT_NEAR(get("Player", "FPSController", "sensitivityXMult").get<double>(), own * 2.5, 1e-4);
}

// The same panel opens from the pause panel: the layout changes under the paused level.
TEST_F(Controls, ThePausePanelOpensTheControlsAndTheLayoutChangesAtOnce) {
    play();
    ask({{"cmd", "tap"}, {"path", "Canvas/PauseButton"}});
    ask({{"cmd", "tap"}, {"path", "Canvas/PausePanel/Card/Controls"}});
    ask({{"cmd", "tap"}, {"path", "Canvas/ControlsPanel/Card/Hand"}});
    ask({{"cmd", "tap"}, {"path", "Canvas/ControlsPanel/Card/Close"}});
    EXPECT_LT(rect("FireButton")[0], 640) << "fire is on the left";
    EXPECT_EQ(ask({{"cmd", "prefs"}, {"key", "LeftHanded"}})["int"], 1);
    EXPECT_EQ(ask({{"cmd", "static"}, {"class", "GlobalScripts"}, {"field", "GameStarted"}})["value"], false)
        << "still paused";
}

// On a zone the mark turns green and takes the solid shape; off it, red and the crosshair. With
// the shape change turned off only the colour tells.
TEST_F(Controls, TheAimingMarkChangesShapeOnAZone) {
    struct Case {
        int shape;
        const char* onZone;
    } cases[] = {{1, "aimMarkOnZone"}, {0, "crosshair"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        ask({{"cmd", "prefs"}, {"key", "AimMarkShape"}, {"int", c.shape}});
        play();
        ask({{"cmd", "call"},
             {"path", "Player/FPSCamera/Holder/Rifle0"},
             {"component", "Gun"},
             {"op", "ZoomButton1"}});
        const Json animals = ask({{"cmd", "find"}, {"tag", "Enemy"}, {"all", true}})["objects"];
        ASSERT_FALSE(animals.empty());
        const std::string animal = animals[0]["path"];
        for (const Json& o : animals)
            for (const Json& comp : o["components"])
                if (comp == "AnimalBehaviour" || comp == "ChangeAi")
                    set(o["path"], comp.get<std::string>().c_str(), "enabled", false);
        frames(1);
        EXPECT_EQ(get("Canvas/SimpleAim", "Image", "sprite")["gen"], "crosshair");
        // Stands 20 m off the animal's side and looks at its body.
        const std::string body = animal + "/Model/Root/Hips/Spine/BodyZone";
        const auto at = get(body, "Transform", "position").get<std::array<double, 3>>();
        bool onZone = false;
        for (double side : {1.0, -1.0}) {
            set("Player", "Transform", "position", Json::array({at[0] + 20 * side, at[1] + 3, at[2]}));
            ask({{"cmd", "step"}, {"seconds", 2}});
            for (int i = 0; i < 3; ++i) {
                const auto eye =
                    get("Player/FPSCamera", "Transform", "position").get<std::array<double, 3>>();
                const double dx = at[0] - eye[0], dy = at[1] - eye[1], dz = at[2] - eye[2];
                set("Player", "FPSController", "rotationX", std::atan2(dx, dz) * 180 / M_PI);
                set("Player", "FPSController", "rotationY",
                    std::asin(dy / std::sqrt(dx * dx + dy * dy + dz * dz)) * 180 / M_PI);
                frames(1);
            }
            if ((onZone = !get("Canvas/ZoneUnderAim", "Text", "text").get<std::string>().empty() &&
                          get("Canvas/SimpleAim", "Image", "colour")[1].get<double>() > 0.5))
                break;
        }
        ASSERT_TRUE(onZone) << "no clear view of the animal";
        EXPECT_EQ(get("Canvas/SimpleAim", "Image", "sprite")["gen"], c.onZone);
        // Looking down at the ground at the hunter's feet: off every zone.
        set("Player", "FPSController", "rotationY", -70);
        frames(2);
        EXPECT_EQ(get("Canvas/SimpleAim", "Image", "sprite")["gen"], "crosshair");
        EXPECT_LT(get("Canvas/SimpleAim", "Image", "colour")[1].get<double>(), 0.5) << "red";
    }
}

}  // namespace
}  // namespace ws::test
