// Real shots in the real gameplay scene: an animal standing on the generated terrain, among its
// trees, shot from the hunter's rifle through the driver. What scores, what is paid, which organ
// the level sees, and how levels 13 and 14 end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "support/e2e_game.h"

namespace ws::test {
namespace {

using V = std::array<double, 3>;
V sub(V a, V b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
double len(V a) {
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

// Zone objects under an animal's root, by tag.
const char* zonePath(const std::string& tag) {
    if (tag == "Head") return "/Model/Root/Hips/Spine/Chest/Neck/Head/HeadZone";
    if (tag == "Brain") return "/Model/Root/Hips/Spine/Chest/Neck/Head/Brain Prefeb";
    if (tag == "Heart") return "/Model/Root/Hips/Spine/Chest/Heart";
    if (tag == "Lungs") return "/Model/Root/Hips/Spine/Chest/LungAnim";
    return "/Model/Root/Hips/Spine/BodyZone";
}

class RealShot : public DrivenGame {
  protected:
    RealShot() : DrivenGame("shot") {}
    V position(const std::string& path) { return get(path, "Transform", "position").get<V>(); }
    Json flag(const char* cls, const char* field) {
        return ask({{"cmd", "static"}, {"class", cls}, {"field", field}})["value"];
    }
    bool active(const std::string& path) {
        const Json o = ask({{"cmd", "find"}, {"path", path}})["objects"];
        return !o.empty() && o[0]["activeInHierarchy"].get<bool>();
    }
    void step(double seconds) { ask({{"cmd", "step"}, {"seconds", seconds}}); }

    // Level `level` in the forest, past its objective; the animals' handles.
    std::vector<std::string> startLevel(int level) {
        ask({{"cmd", "static"}, {"class", "GlobalScripts"}, {"field", "CurrLevelIndex"}, {"value", level}});
        for (const char* f : {"Forest", "Snow", "Desert"})
            ask({{"cmd", "static"},
                 {"class", "Game_Controller_GZ1"},
                 {"field", f},
                 {"value", f == std::string("Forest")}});
        // As every way out of a level leaves it.
        ask({{"cmd", "static"}, {"class", "DamageManager"}, {"field", "KilledAnimal"}, {"value", 0}});
        ask({{"cmd", "clock"}, {"timeScale", 1}});
        ask({{"cmd", "load"}, {"scene", "Game_Play_B"}});
        step(0.05);
        ask({{"cmd", "tap"}, {"path", "Canvas/ObjectivePanel/Card/OK"}});
        std::vector<std::string> animals;
        const Json found = ask({{"cmd", "find"}, {"tag", "Enemy"}, {"all", true}});
        for (const Json& o : found["objects"]) {
            animals.push_back(o["path"]);
            // The animals hold still: none looks up, runs off or turns on the hunter.
            for (const Json& c : o["components"])
                if (c == "AnimalBehaviour" || c == "ChangeAi")
                    set(o["path"], c.get<std::string>().c_str(), "enabled", false);
        }
        const Json rifles = ask({{"cmd", "find"}, {"component", "Gun"}, {"all", true}})["objects"];
        for (const Json& r : rifles)
            if (r["activeInHierarchy"].get<bool>()) rifle_ = r["path"];
        return animals;
    }

    // Walks the hunter to 25 m beside the animal (it stands still, its pose frozen), on whichever
    // side lets the aiming ray name the zone, aims at the zone and fires. False when neither side
    // gives a clear view.
    bool shoot(const std::string& animal, const std::string& tag, const char* aimText) {
        set(animal + "/Model", "Animation", "enabled", false);
        const V body = position(animal + zonePath("Body")), head = position(animal + zonePath("Head"));
        V ahead = sub(head, body);
        ahead[1] = 0;
        const double a = len(ahead);
        ahead = {ahead[0] / a, 0, ahead[2] / a};
        V target = position(animal + zonePath(tag));
        if (tag == "Body") {
            // The haunch: clear of the organs in the chest.
            const double length = get(animal + zonePath("Body"), "BoxCollider", "size")[2].get<double>();
            for (int i = 0; i < 3; ++i) target[i] = body[i] - ahead[i] * 0.3 * length;
        }
        for (double side : {1.0, -1.0}) {
            const V at = position(animal);
            set("Player", "Transform", "position",
                Json::array({at[0] + ahead[2] * 25 * side, at[1] + 3, at[2] - ahead[0] * 25 * side}));
            step(2);  // the hunter settles on the ground
            for (int i = 0; i < 3; ++i) {
                const V d = sub(target, position("Player/FPSCamera"));
                set("Player", "FPSController", "rotationX", std::atan2(d[0], d[2]) * 180 / M_PI);
                set("Player", "FPSController", "rotationY", std::asin(d[1] / len(d)) * 180 / M_PI);
                ask({{"cmd", "step"}, {"frames", 1}});
            }
            if (get("Canvas/ZoneUnderAim", "Text", "text") != aimText) continue;
            set(rifle_, "Gun", "Spread", 0);
            ask({{"cmd", "call"}, {"path", rifle_}, {"component", "Gun"}, {"op", "Shoot"}});
            return true;
        }
        return false;
    }

    std::string rifle_;
};

TEST_F(RealShot, EachZoneScoresItsLabelScoreTextAndCoins) {
    struct Case {
        const char* tag;
        const char* aimText;
        int label;
        const char* score;
        int coins;  // with the kill's 200 where the shot kills (a 40-hit-point stag, a 20-damage bullet)
        const char* organ;
    } cases[] = {
        {"Head", "HEAD", 1, "$100", 300, nullptr},     {"Brain", "BRAIN", 2, "$200", 400, "brain_s"},
        {"Heart", "HEART", 3, "$150", 350, "Heart_s"}, {"Lungs", "LUNGS", 4, "$150", 350, "lung_s"},
        {"Body", "BODY", 0, "$50", 50, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const auto animals = startLevel(0);
        ASSERT_EQ(animals.size(), 2u);
        ask({{"cmd", "prefs"}, {"key", "Coins"}, {"int", 0}});
        ASSERT_TRUE(shoot(animals[0], c.tag, c.aimText)) << "no clear view of the zone";
        step(1);
        EXPECT_EQ(get("Canvas/ScoreText", "Text", "text"), std::string(c.score));
        EXPECT_TRUE(active("Canvas/hitText/Zone" + std::to_string(c.label)));
        EXPECT_EQ(ask({{"cmd", "prefs"}, {"key", "Coins"}})["int"], c.coins);
        for (const char* organ : {"brain_s", "Heart_s", "lung_s"})
            EXPECT_EQ(flag("bulletRayHit", organ), c.organ && std::string(c.organ) == organ) << organ;
        EXPECT_EQ(flag("DamageManager", "KilledAnimal"), c.coins > 100 ? 1 : 0);
    }
}

// The report of a killing heart shot tells what really happened: the distance from the muzzle to
// the strike, the zone and organ, the rifle, the coins of the zone and the kill. The card pops up
// on the gameplay screen, and the clean kill enters the saved best-shots list.
TEST_F(RealShot, AKillsReportTellsTheRealShot) {
    const auto animals = startLevel(0);
    ASSERT_FALSE(animals.empty());
    const V heart = position(animals[0] + zonePath("Heart"));
    ASSERT_TRUE(shoot(animals[0], "Heart", "HEART")) << "no clear view of the zone";
    const double expected = len(sub(heart, position("Player/FPSCamera")));
    step(1);
    const Json best = Json::parse(ask({{"cmd", "prefs"}, {"key", "BestShots"}})["string"].get<std::string>());
    ASSERT_EQ(best.size(), 1u);
    const Json& shot = best[0];
    EXPECT_NEAR(shot["distance"].get<double>(), expected, 0.5);
    EXPECT_EQ(shot["zone"], "Body");
    EXPECT_EQ(shot["organ"], "Heart");
    EXPECT_EQ(shot["rifle"], "Hunter .243");
    EXPECT_EQ(shot["coins"], 350);  // the heart's 150 and the kill's 200
    EXPECT_NEAR(shot["flightTime"].get<double>(), expected / 790.0, 0.002);
    EXPECT_TRUE(active("Canvas/ShotCard"));
    EXPECT_EQ(get("Canvas/ShotCard/Zone", "Text", "text"), "BODY - HEART");
    EXPECT_EQ(get("Canvas/ShotCard/Coins", "Text", "text"), "$350");
    EXPECT_EQ(get("Canvas/ShotCard/Rifle", "Text", "text"), "HUNTER .243");
    const double shown = std::stod(get("Canvas/ShotCard/Distance", "Text", "text").get<std::string>());
    EXPECT_NEAR(shown, expected, 0.5);
    // The next shot takes the card away.
    step(1);
    ask({{"cmd", "call"}, {"path", rifle_}, {"component", "Gun"}, {"op", "Shoot"}});
    EXPECT_FALSE(active("Canvas/ShotCard"));
}

// The level's last shot rides the bullet camera; over its last metres the animal shows through
// and its organs' markers light up, and once the bullet has struck the view is gone again.
TEST_F(RealShot, TheBulletCamerasLastMetresShowTheAnimalThrough) {
    const auto animals = startLevel(0);
    ASSERT_EQ(animals.size(), 2u);
    ask({{"cmd", "call"}, {"path", animals[1]}, {"component", "DamageManager"}, {"op", "Dead"}, {"arg", 0}});
    step(1.1);
    ASSERT_TRUE(shoot(animals[0], "Heart", "HEART")) << "no clear view of the zone";
    const std::string marker = animals[0] + zonePath("Heart") + "/Marker";
    bool seen = false;
    for (int i = 0; i < 600 && !seen; ++i) {
        ask({{"cmd", "step"}, {"frames", 1}});
        seen = get("ActionCamera", "XRayView", "Showing").get<bool>();
    }
    ASSERT_TRUE(seen) << "the animal never showed through";
    EXPECT_FALSE(get(rifle_, "Gun", "followedBullet").is_null()) << "seen from the bullet camera";
    EXPECT_TRUE(active(marker));
    EXPECT_EQ(get(animals[0] + "/Model", "SkinnedMeshRenderer", "materials")[0]["blend"], "alpha");
    for (int i = 0; i < 600 && flag("DamageManager", "KilledAnimal") != 2; ++i) step(0.05);
    EXPECT_EQ(flag("DamageManager", "KilledAnimal"), 2);
    step(0.5);
    EXPECT_FALSE(get("ActionCamera", "XRayView", "Showing").get<bool>());
}

// Levels 13 and 14 are won by the brain and by the heart; a body kill on 13 fails it. The first
// kills of the level come through the animals' own death; the last is a real shot.
TEST_F(RealShot, TheLastKillOfLevelsThirteenAndFourteenNeedsItsOrgan) {
    struct Case {
        int level;
        const char* tag;
        const char* aimText;
        bool wins;
    } cases[] = {{13, "Brain", "BRAIN", true}, {14, "Heart", "HEART", true}, {13, "Body", "BODY", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.tag);
        const auto animals = startLevel(c.level);
        ASSERT_EQ(animals.size(), 3u);
        // Last first: a handle counts the same-named siblings before it, so the later ones go first.
        for (size_t i = animals.size() - 1; i > 0; --i) {
            ask({{"cmd", "call"},
                 {"path", animals[i]},
                 {"component", "DamageManager"},
                 {"op", "Dead"},
                 {"arg", 0}});
            step(1.1);
        }
        set(animals[0], "DamageManager", "hp", 20);  // one body shot kills as well
        ASSERT_TRUE(shoot(animals[0], c.tag, c.aimText)) << "no clear view of the zone";
        // The bullet camera plays the shot in slow motion; the result comes 3 s after the kill.
        for (int i = 0; i < 120 && flag("DamageManager", "KilledAnimal") != 3; ++i) step(0.5);
        EXPECT_EQ(flag("DamageManager", "KilledAnimal"), 3);
        step(8);
        EXPECT_EQ(active("Canvas/FailedPanel"), !c.wins);
        EXPECT_EQ(active("Canvas/SuccessPanel"), c.wins);
        EXPECT_EQ(ask({{"cmd", "prefs"}, {"key", "Unlocked"}})["int"], c.wins ? 1 : 0)
            << "progress moves on a win only";
        ask({{"cmd", "prefs"}, {"key", "Unlocked"}, {"int", 0}});
    }
}

// A tap of the fire button quicker than a frame (the finger down and up before the frame sees
// either) fires one shot, as a tap held across a frame does.
TEST_F(RealShot, ATapOfFireShorterThanAFrameFiresOnce) {
    startLevel(0);
    step(2);  // the rifle fires 1.4 s after the last shot, the level's start counting as one
    auto bullets = [&] {
        return ask({{"cmd", "find"}, {"name", "Bullet"}, {"all", true}})["objects"].size();
    };
    // A tap held across a frame finds the button; its bullet has gone 4 s later.
    const Json at = ask({{"cmd", "tap"}, {"path", "Canvas/FireButton"}});
    EXPECT_EQ(bullets(), 1u);
    step(4);
    ASSERT_EQ(bullets(), 0u);
    const double before = get(rifle_, "Gun", "timefire").get<double>();
    ask({{"cmd", "touch"}, {"phase", "down"}, {"x", at["x"]}, {"y", at["y"]}});
    ask({{"cmd", "touch"}, {"phase", "up"}, {"x", at["x"]}, {"y", at["y"]}});
    ask({{"cmd", "step"}, {"frames", 3}});
    EXPECT_EQ(bullets(), 1u);
    EXPECT_GT(get(rifle_, "Gun", "timefire").get<double>(), before);
}

// The level's last shot gives the view to the action camera. Frame by frame through the ride and
// the view of the kill it stays above the generated ground by its clearance (the height field is
// read from the terrain itself), frames the stag from a readable distance, and the HUD stays off
// until the rifle has the view again.
TEST_F(RealShot, TheActionCameraStaysAboveTheGroundThroughTheLastShot) {
    const auto stags = startLevel(0);
    ASSERT_EQ(stags.size(), 2u);
    ask({{"cmd", "call"}, {"path", stags[1]}, {"component", "DamageManager"}, {"op", "Dead"}, {"arg", 0}});
    step(1.1);

    const Json terrains = ask({{"cmd", "find"}, {"component", "TerrainCollider"}, {"all", true}})["objects"];
    ASSERT_EQ(terrains.size(), 1u);
    const std::string terrain = terrains[0]["path"];
    const V corner = position(terrain);
    const int n = get(terrain, "TerrainCollider", "resolution");
    const double size = get(terrain, "TerrainCollider", "size");
    const std::vector<double> h = get(terrain, "TerrainCollider", "heights").get<std::vector<double>>();
    ASSERT_EQ(h.size(), size_t(n) * size_t(n));
    auto ground = [&](const V& p) {  // the surface under p, split along the same diagonal as Bullet's
        const double s = size / (n - 1), fx = (p[0] - corner[0]) / s, fz = (p[2] - corner[2]) / s;
        const int ix = std::clamp(int(fx), 0, n - 2), iz = std::clamp(int(fz), 0, n - 2);
        const double tx = fx - ix, tz = fz - iz;
        auto at = [&](int i, int j) { return h[size_t(j) * size_t(n) + size_t(i)]; };
        const double y =
            tx + tz <= 1
                ? at(ix, iz) + (at(ix + 1, iz) - at(ix, iz)) * tx + (at(ix, iz + 1) - at(ix, iz)) * tz
                : at(ix + 1, iz + 1) + (at(ix, iz + 1) - at(ix + 1, iz + 1)) * (1 - tx) +
                      (at(ix + 1, iz) - at(ix + 1, iz + 1)) * (1 - tz);
        return corner[1] + y;
    };
    const double clearance = get("ActionCamera", "AS_ActionCamera", "GroundClearance");

    auto viewing = [&] {  // the cameras drawing the picture
        std::vector<std::string> on;
        for (const Json& c : ask({{"cmd", "find"}, {"component", "Camera"}, {"all", true}})["objects"])
            if (c["activeInHierarchy"].get<bool>() && get(c["path"], "Camera", "enabled").get<bool>())
                on.push_back(c["path"]);
        return on;
    };
    const std::vector<std::string> before = viewing();
    ASSERT_TRUE(shoot(stags[0], "Head", "HEAD")) << "no clear view of the zone";
    int riding = 0, framing = 0;
    double lowest = 1e9;
    for (int frame = 0; frame < 1200; ++frame) {
        ask({{"cmd", "step"}, {"frames", 1}});
        if (!get("ActionCamera", "Camera", "enabled").get<bool>()) {
            if (riding + framing > 0) break;  // the view is back with the rifle
            continue;
        }
        const V cam = position("ActionCamera");
        lowest = std::min(lowest, cam[1] - ground(cam));
        EXPECT_GE(cam[1] - ground(cam), clearance - 0.01) << "frame " << frame;
        EXPECT_FALSE(get("Canvas", "Canvas", "enabled").get<bool>()) << "the HUD covers the view";
        if (get("ActionCamera", "AS_ActionCamera", "HitTarget").get<bool>()) {
            ++framing;
            const double away = len(sub(position(stags[0]), cam));
            EXPECT_GT(away, 2.0) << "frame " << frame;
            EXPECT_LT(away, 20.0) << "frame " << frame;
        } else {
            ++riding;
        }
    }
    EXPECT_GT(riding, 30);   // the bullet's ride, in real frames
    EXPECT_GT(framing, 60);  // and the kill's two seconds
    EXPECT_TRUE(get("Canvas", "Canvas", "enabled").get<bool>());
    EXPECT_EQ(viewing(), before);
    RecordProperty("lowestAboveGround", std::to_string(lowest));
}

}  // namespace
}  // namespace ws::test
