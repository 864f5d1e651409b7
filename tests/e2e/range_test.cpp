// The practice range through the real executable: opened from the main menu, a shot at the 200 m
// plate told with its distance and drop, nothing paid, and every owned rifle at hand.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "support/e2e_game.h"

namespace ws::test {
namespace {

using V = std::array<double, 3>;

class Range : public DrivenGame {
  protected:
    Range() : DrivenGame("range") {}
};

TEST_F(Range, OpensFromTheMenuAndTellsTheDistanceAndDropOfAShot) {
    ask({{"cmd", "prefs"}, {"key", "Gun3"}, {"int", 1}});  // one more rifle owned
    ask({{"cmd", "load"}, {"scene", "MainMenu"}});
    ask({{"cmd", "step"}, {"frames", 3}});
    ask({{"cmd", "tap"}, {"path", "Canvas/MainMenuPanel/Range"}});
    ask({{"cmd", "step"}, {"seconds", 2}});  // loaded, and the rifle ready to fire
    ASSERT_EQ(ask({{"cmd", "scene"}})["scene"], "PracticeRange");
    EXPECT_EQ(get("Canvas/RangePanel/Rifle", "Text", "text"), "HUNTER .243");

    // Aims at the middle of the 200 m plate and fires, with no spread.
    const std::string plate = "Lanes/Lane200/Plate", rifle = "Player/FPSCamera/Holder/Rifle0";
    const V at = get(plate, "Transform", "position").get<V>();
    for (int i = 0; i < 3; ++i) {
        const V eye = get("Player/FPSCamera", "Transform", "position").get<V>();
        const double dx = at[0] - eye[0], dy = at[1] - eye[1], dz = at[2] - eye[2];
        set("Player", "FPSController", "rotationX", std::atan2(dx, dz) * 180 / M_PI);
        set("Player", "FPSController", "rotationY",
            std::asin(dy / std::sqrt(dx * dx + dy * dy + dz * dz)) * 180 / M_PI);
        ask({{"cmd", "step"}, {"frames", 1}});
    }
    const V eye = get("Player/FPSCamera", "Transform", "position").get<V>();
    const double expected = std::hypot(at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]);
    set(rifle, "Gun", "Spread", 0);
    ask({{"cmd", "call"}, {"path", rifle}, {"component", "Gun"}, {"op", "Shoot"}});
    ask({{"cmd", "step"}, {"seconds", 1}});

    EXPECT_EQ(get(plate, "RangeTarget", "Hits"), 1);
    EXPECT_EQ(get("Canvas/RangePanel/Shot", "Text", "text"), "HIT: 200 M PLATE");
    const double shown = std::stod(get("Canvas/RangePanel/Distance", "Text", "text").get<std::string>());
    EXPECT_NEAR(shown, expected, 0.5);
    EXPECT_NEAR(get("Range", "PracticeRange", "LastDistance").get<double>(), expected, 0.5);
    // The bullet flies straight: no fall below the line of aim, and the panel says so.
    EXPECT_NEAR(get("Range", "PracticeRange", "LastDrop").get<double>(), 0.0, 0.01);
    EXPECT_EQ(get("Canvas/RangePanel/Drop", "Text", "text"), "0.00 M");
    EXPECT_EQ(ask({{"cmd", "prefs"}, {"key", "Coins"}})["int"], 0) << "the range pays nothing";

    // Every owned rifle, and only those, comes to hand in turn.
    ask({{"cmd", "tap"}, {"path", "Canvas/RangePanel/NextRifle"}});
    ask({{"cmd", "step"}, {"frames", 5}});
    EXPECT_EQ(get("Range", "PracticeRange", "RifleIndex"), 3);
    EXPECT_EQ(get("Canvas/RangePanel/Rifle", "Text", "text"), "MARKSMAN M1");
    EXPECT_EQ(get("Player/FPSCamera/Holder", "GunHanddle", "CurrentGun"),
              "@Player/FPSCamera/Holder/Rifle3:Gun");
    ask({{"cmd", "tap"}, {"path", "Canvas/RangePanel/NextRifle"}});
    ask({{"cmd", "step"}, {"frames", 5}});
    EXPECT_EQ(get("Range", "PracticeRange", "RifleIndex"), 0);
    ask({{"cmd", "tap"}, {"path", "Canvas/RangePanel/Home"}});
    ask({{"cmd", "step"}, {"frames", 5}});
    EXPECT_EQ(ask({{"cmd", "scene"}})["scene"], "MainMenu");
}

}  // namespace
}  // namespace ws::test
