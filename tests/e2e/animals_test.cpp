// Living animals in the real gameplay scene, through the real executable: a hunter who walks at a
// lion is charged and killed and the level fails; a shot beside a grazing deer sends it off, and it
// comes back into the hunter's view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/json.h"
#include "support/child_process.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

struct V3 {
    float x, y, z;
};
V3 v3(const Json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}
float flatDistance(V3 a, V3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
// `metres` from the animal on the flat line toward `hide`, 20 m up: the hunter dropped there lands
// on the ground.
V3 above(V3 animal, V3 hide, float metres) {
    const float d = flatDistance(animal, hide);
    return {animal.x + (hide.x - animal.x) / d * metres, animal.y + 20,
            animal.z + (hide.z - animal.z) / d * metres};
}
float yawTo(V3 from, V3 to) {
    return float(std::atan2(to.x - from.x, to.z - from.z) * 180 / M_PI);
}

class LivingAnimals : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ws_e2e_animals_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::unique_ptr<ChildProcess> start(int level, int seed) {
        auto g = std::make_unique<ChildProcess>(
            std::vector<std::string>{WS_EXE, "--headless", "--mute", "--drive", "--seed",
                                     std::to_string(seed), "--data-dir", dir_.string()});
        ask(*g,
            {{"cmd", "static"}, {"class", "GlobalScripts"}, {"field", "CurrLevelIndex"}, {"value", level}});
        for (const char* f : {"Forest", "Snow", "Desert"})
            ask(*g, {{"cmd", "static"},
                     {"class", "Game_Controller_GZ1"},
                     {"field", f},
                     {"value", f == std::string("Forest")}});
        ask(*g, {{"cmd", "load"}, {"scene", "Game_Play_B"}});
        ask(*g, {{"cmd", "step"}, {"frames", 2}});
        ask(*g, {{"cmd", "tap"}, {"path", "Canvas/ObjectivePanel/Card/OK"}});
        return g;
    }
    Json ask(ChildProcess& p, const Json& request) {
        Json a = Json::parse(p.ask(request.dump()));
        EXPECT_TRUE(a.value("ok", false)) << request.dump() << " -> " << a.dump();
        return a;
    }
    Json get(ChildProcess& p, const std::string& path, const char* component, const char* field) {
        return ask(p, {{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
    }
    void set(ChildProcess& p, const std::string& path, const char* component, const char* field,
             const Json& v) {
        ask(p, {{"cmd", "set"}, {"path", path}, {"component", component}, {"field", field}, {"value", v}});
    }
    void step(ChildProcess& p, double seconds) { ask(p, {{"cmd", "step"}, {"seconds", seconds}}); }
    bool shown(ChildProcess& p, const std::string& path) {
        return ask(p, {{"cmd", "find"}, {"path", path}})["objects"][0]["activeInHierarchy"].get<bool>();
    }
    // Brings the shown rifle's scope in to its second zoom; the rifle's path, or "" if none shows.
    std::string scopeIn(ChildProcess& p) {
        std::string rifle;
        const Json rifles = ask(p, {{"cmd", "find"}, {"component", "Gun"}, {"all", true}})["objects"];
        for (const Json& r : rifles)
            if (r["activeInHierarchy"].get<bool>()) rifle = r["path"];
        for (int k = 0; k < 2 && !rifle.empty(); ++k)
            ask(p, {{"cmd", "call"}, {"path", rifle}, {"component", "Gun"}, {"op", "ZoomToggle"}});
        return rifle;
    }
    int failures(ChildProcess& p) {
        int n = 0;
        const Json events = ask(p, {{"cmd", "events"}})["events"];
        for (const Json& e : events) n += e["name"].get<std::string>().rfind("Forest_Levels_Fail", 0) == 0;
        return n;
    }
    fs::path dir_;
};

// The movement stick at the lower left of a 1280 x 720 screen, pushed fully forward.
constexpr float kStickX = 150, kStickY = 720 - 150;

TEST_F(LivingAnimals, AHunterWhoWalksAtALionIsChargedKilledAndTheLevelFails) {
    auto game = start(6, 2);
    ChildProcess& g = *game;
    const V3 lion = v3(get(g, "Lion", "Transform", "position"));
    const V3 hide = v3(get(g, "Player", "Transform", "position"));
    // Down on the ground 45 m short of the lion, on the side of the hide, facing it.
    const V3 from = above(lion, hide, 45);
    set(g, "Player", "Transform", "position", {from.x, from.y, from.z});
    step(g, 3);
    set(g, "Player", "FPSController", "rotationX", yawTo(from, lion));
    ask(g, {{"cmd", "touch"}, {"phase", "down"}, {"x", kStickX}, {"y", kStickY}, {"finger", 0}});
    ask(g, {{"cmd", "touch"}, {"phase", "move"}, {"x", kStickX}, {"y", kStickY - 120}, {"finger", 0}});

    bool charged = false, died = false;
    float lowest = 100;
    for (int t = 0; t < 120 && !died; ++t) {
        step(g, 0.5);
        const Json lions = ask(g, {{"cmd", "find"}, {"name", "Lion"}, {"all", true}})["objects"];
        for (const Json& o : lions)
            for (const Json& c : o["components"]) charged = charged || c == "PrisonDogcontroller";
        lowest = std::min(lowest, get(g, "Player", "DamageCharacter", "currentHealth").get<float>());
        died = get(g, "Player", "DamageCharacter", "PlayerDied").get<bool>();
    }
    ASSERT_TRUE(charged) << "no lion turned on the hunter";
    ASSERT_TRUE(died) << "the hunter's health went down to " << lowest;
    EXPECT_LE(get(g, "Player", "DamageCharacter", "currentHealth").get<float>(), 0.0f);
    EXPECT_EQ(ask(g, {{"cmd", "clock"}})["timeScale"], 0.0);
    EXPECT_TRUE(shown(g, "Canvas/FailedPanel"));
    EXPECT_FALSE(shown(g, "Canvas/HealthBar"));
    EXPECT_EQ(failures(g), 1);
    step(g, 5);
    EXPECT_EQ(failures(g), 1) << "one death, one failure";

    // The failure panel's buttons work with the clock stopped: Restart starts the level afresh.
    ask(g, {{"cmd", "touch"}, {"phase", "up"}, {"x", kStickX}, {"y", kStickY - 120}, {"finger", 0}});
    ask(g, {{"cmd", "tap"}, {"path", "Canvas/FailedPanel/Card/Restart"}});
    step(g, 10);
    EXPECT_EQ(ask(g, {{"cmd", "clock"}})["timeScale"], 1.0);
    EXPECT_EQ(get(g, "Player", "DamageCharacter", "currentHealth"), 100.0);
    EXPECT_FALSE(shown(g, "Canvas/FailedPanel"));
}

// A mission's raised hide is switched on after the scene loads; its steps are on the navmesh, so a
// charging elephant climbs them and attacks the hunter up on the platform.
TEST_F(LivingAnimals, APredatorClimbsAMissionsRaisedHideAndAttacksTheHunterThere) {
    auto game = start(28, 1);
    ChildProcess& g = *game;
    const V3 hunter = v3(get(g, "Player", "Transform", "position"));
    bool climbed = false;
    float health = 100;
    for (int t = 0; t < 120 && health >= 100; ++t) {
        step(g, 0.5);
        const Json chargers =
            ask(g, {{"cmd", "find"}, {"component", "PrisonDogcontroller"}, {"all", true}})["objects"];
        for (const Json& o : chargers) {
            const V3 p = v3(get(g, o["path"], "Transform", "position"));
            climbed = climbed || (flatDistance(p, hunter) < 4 && std::abs(p.y - hunter.y) < 1);
        }
        health = get(g, "Player", "DamageCharacter", "currentHealth").get<float>();
    }
    EXPECT_TRUE(climbed) << "no predator came up onto the platform";
    EXPECT_LT(health, 100.0f) << "nothing attacked the hunter in the hide";
    EXPECT_NEAR(v3(get(g, "Player", "Transform", "position")).y, hunter.y, 0.1f) << "he is still up there";
}

// The animals of a level walk on the ground itself, not above it: over 20 s of grazing and
// wandering, their feet stay near the height field under them (within 20 cm on average and 40 cm
// for nineteen samples in twenty, where a stone or a root may lift one a little further).
TEST_F(LivingAnimals, AnimalsWalkOnTheGround) {
    auto g = start(12, 1);
    step(*g, 2.0);  // the level places its animals
    const Json terrain = ask(*g, {{"cmd", "find"}, {"component", "TerrainCollider"}})["objects"][0];
    const std::string path = terrain["path"];
    const V3 corner = v3(get(*g, path, "Transform", "position"));
    const int n = get(*g, path, "TerrainCollider", "resolution").get<int>();
    const float size = get(*g, path, "TerrainCollider", "size").get<float>();
    const std::vector<float> heights = get(*g, path, "TerrainCollider", "heights").get<std::vector<float>>();
    ASSERT_EQ(heights.size(), size_t(n) * size_t(n));
    // The physics' surface: each grid square split along the same diagonal.
    auto groundAt = [&](float x, float z) {
        const float s = size / float(n - 1), fx = (x - corner.x) / s, fz = (z - corner.z) / s;
        const int i = std::clamp(int(fx), 0, n - 2), j = std::clamp(int(fz), 0, n - 2);
        const float tx = fx - float(i), tz = fz - float(j);
        auto h = [&](int a, int b) { return heights[size_t(b) * size_t(n) + size_t(a)]; };
        if (tx + tz <= 1)
            return corner.y + h(i, j) + (h(i + 1, j) - h(i, j)) * tx + (h(i, j + 1) - h(i, j)) * tz;
        return corner.y + h(i + 1, j + 1) + (h(i, j + 1) - h(i + 1, j + 1)) * (1 - tx) +
               (h(i + 1, j) - h(i + 1, j + 1)) * (1 - tz);
    };
    std::vector<std::string> animals;
    const Json found = ask(*g, {{"cmd", "find"}, {"component", "NavAgent"}, {"all", true}});
    for (const Json& o : found["objects"]) animals.push_back(o["path"]);
    ASSERT_GE(animals.size(), 5u);
    std::vector<float> errors;
    float walked = 0;
    std::vector<V3> last;
    for (const std::string& a : animals) last.push_back(v3(get(*g, a, "Transform", "position")));
    for (int second = 0; second < 20; ++second) {
        step(*g, 1.0);
        for (size_t i = 0; i < animals.size(); ++i) {
            const V3 p = v3(get(*g, animals[i], "Transform", "position"));
            errors.push_back(std::abs(p.y - groundAt(p.x, p.z)));
            walked += flatDistance(p, last[i]);
            last[i] = p;
        }
    }
    EXPECT_GT(walked, 20.0f) << "the animals moved about";
    std::sort(errors.begin(), errors.end());
    float sum = 0;
    for (float e : errors) sum += e;
    EXPECT_LT(sum / float(errors.size()), 0.2f);
    EXPECT_LT(errors[errors.size() * 95 / 100], 0.4f);
}

// A deer far off in the naked eye's view lives every fourth frame, and one far off behind the
// hunter every eighth; through the scope at its strongest zoom it is near again, and every frame
// counts.
TEST_F(LivingAnimals, AFarAnimalLivesEveryFourthFrameOrEveryEighthOutOfViewUntilTheScopeBringsItNear) {
    auto game = start(2, 1);
    ChildProcess& g = *game;
    step(g, 2);
    auto every = [&](const std::string& deer) { return get(g, deer, "AnimalBehaviour", "every"); };
    auto apparent = [&](const std::string& deer) {
        const V3 eye = v3(get(g, "Player/FPSCamera", "Transform", "position"));
        const V3 p = v3(get(g, deer, "Transform", "position"));
        const float d = std::hypot(flatDistance(eye, p), p.y - eye.y);
        const float fov = get(g, "Player/FPSCamera", "Camera", "fieldOfView").get<float>();
        return d * std::tan(fov * float(M_PI) / 360) / std::tan(float(M_PI) / 6);
    };
    // Degrees across between where the hunter looks and the deer.
    auto off = [&](const std::string& deer) {
        const V3 eye = v3(get(g, "Player/FPSCamera", "Transform", "position"));
        const float yaw = get(g, "Player", "FPSController", "rotationX").get<float>();
        return std::abs(std::remainder(yawTo(eye, v3(get(g, deer, "Transform", "position"))) - yaw, 360.0f));
    };
    const float fov = get(g, "Player/FPSCamera", "Camera", "fieldOfView").get<float>();
    const float halfAcross = float(std::atan(std::tan(fov * M_PI / 360) * 1280 / 720) * 180 / M_PI);
    const float facing = get(g, "Player", "FPSController", "rotationX").get<float>();
    int seen = 0, unseen = 0;
    for (float turn : {0.0f, 180.0f}) {
        set(g, "Player", "FPSController", "rotationX", facing + turn);
        step(g, 0.5);
        for (const char* deer : {"Deer", "Deer#1", "Deer#2"}) {
            SCOPED_TRACE(std::string(deer) + " turned " + std::to_string(turn));
            if (apparent(deer) <= 80) {
                EXPECT_EQ(every(deer), 1);
            } else if (off(deer) < halfAcross) {
                ++seen;
                EXPECT_EQ(every(deer), 4);
            } else if (off(deer) > 120) {
                ++unseen;
                EXPECT_EQ(every(deer), 8);
            }
        }
    }
    ASSERT_GT(seen, 0) << "no deer is far off in view in this level";
    ASSERT_GT(unseen, 0) << "no deer is far off out of view in this level";
    set(g, "Player", "FPSController", "rotationX", facing);
    step(g, 0.5);
    // The scope, then its zoom slider pushed to the top.
    ask(g, {{"cmd", "touch"}, {"phase", "down"}, {"x", 970}, {"y", 605}, {"finger", 3}});
    step(g, 0.05);
    ask(g, {{"cmd", "touch"}, {"phase", "up"}, {"x", 970}, {"y", 605}, {"finger", 3}});
    step(g, 1);
    ask(g, {{"cmd", "touch"}, {"phase", "down"}, {"x", 1228}, {"y", 408}, {"finger", 4}});
    step(g, 0.05);
    ask(g, {{"cmd", "touch"}, {"phase", "move"}, {"x", 1228}, {"y", 155}, {"finger", 4}});
    step(g, 0.05);
    ask(g, {{"cmd", "touch"}, {"phase", "up"}, {"x", 1228}, {"y", 155}, {"finger", 4}});
    step(g, 2);
    ASSERT_LT(get(g, "Player/FPSCamera", "Camera", "fieldOfView").get<float>(), 25.0f);
    for (const char* deer : {"Deer", "Deer#1", "Deer#2"}) {
        SCOPED_TRACE(deer);
        EXPECT_LE(apparent(deer), 80.0f);
        EXPECT_EQ(every(deer), 1);
    }
}

// A scoped shot at a deer 200 m off, grazing where it stands (its clips playing, its zones on the
// moving bones), strikes its body, after the hunter has looked away and back.
TEST_F(LivingAnimals, AScopedShotAtADeerTwoHundredMetresOffStrikesItsBody) {
    auto game = start(2, 1);
    ChildProcess& g = *game;
    set(g, "Deer", "NavAgent", "enabled", false);  // it grazes where it stands
    step(g, 1);
    const std::string body = "Deer/Model/Root/Hips/Spine/BodyZone";
    const std::string rifle = scopeIn(g);
    ASSERT_FALSE(rifle.empty());
    auto aimAt = [&](const std::string& path) {
        const V3 eye = v3(get(g, "Player/FPSCamera", "Transform", "position"));
        const V3 p = v3(get(g, path, "Transform", "position"));
        set(g, "Player", "FPSController", "rotationX", yawTo(eye, p));
        set(g, "Player", "FPSController", "rotationY",
            std::atan2(p.y - eye.y, flatDistance(eye, p)) * 180 / M_PI);
    };
    const V3 deer = v3(get(g, "Deer", "Transform", "position"));
    const float hp = get(g, "Deer", "DamageManager", "hp").get<float>();
    // A place 200 m off with a clear line to the deer's body.
    bool clear = false;
    for (int k = 0; k < 8 && !clear; ++k) {
        const float a = float(k) * float(M_PI) / 4;
        const V3 hide{deer.x + std::sin(a), deer.y, deer.z + std::cos(a)};
        const V3 at = above(deer, hide, 200);
        set(g, "Player", "Transform", "position", {at.x, at.y + 40, at.z});
        step(g, 3);
        for (int i = 0; i < 3; ++i) {
            aimAt(body);
            ask(g, {{"cmd", "step"}, {"frames", 1}});
        }
        clear = get(g, "Canvas/ZoneUnderAim", "Text", "text") == "BODY";
    }
    ASSERT_TRUE(clear) << "no place 200 m off sees the deer's body";
    const float facing = get(g, "Player", "FPSController", "rotationX").get<float>();
    set(g, "Player", "FPSController", "rotationX", facing + 180);
    step(g, 2);
    aimAt(body);
    ask(g, {{"cmd", "step"}, {"frames", 1}});
    aimAt(body);
    ask(g, {{"cmd", "step"}, {"frames", 1}});
    ASSERT_EQ(get(g, "Canvas/ZoneUnderAim", "Text", "text"), "BODY");
    set(g, rifle, "Gun", "Spread", 0);
    ask(g, {{"cmd", "call"}, {"path", rifle}, {"component", "Gun"}, {"op", "Shoot"}});
    step(g, 2);
    EXPECT_LT(get(g, "Deer", "DamageManager", "hp").get<float>(), hp) << "the shot missed the deer";
}

// A hunter who stands still between the deer's alert and flight distances: it looks up and stares
// at him, and when he will not go it bolts instead of staring for the rest of the level.
TEST_F(LivingAnimals, ADeerStaresAtAHunterWhoStaysNearThenBolts) {
    auto game = start(2, 1);
    ChildProcess& g = *game;
    const V3 deer = v3(get(g, "Deer", "Transform", "position"));
    const V3 hide = v3(get(g, "Player", "Transform", "position"));
    const V3 at = above(deer, hide, 35);
    set(g, "Player", "Transform", "position", {at.x, at.y, at.z});
    step(g, 4);
    EXPECT_EQ(get(g, "Deer", "AnimalBehaviour", "state"), "Alert");
    step(g, 6);
    EXPECT_EQ(get(g, "Deer", "AnimalBehaviour", "state"), "Alert") << "it stares while he stays";
    bool bolted = false;
    for (int t = 0; t < 20 && !bolted; ++t) {
        step(g, 0.5);
        bolted = get(g, "Deer", "AnimalBehaviour", "state") == "Flee";
    }
    EXPECT_TRUE(bolted);
    step(g, 8);
    const V3 hunter = v3(get(g, "Player", "Transform", "position"));
    EXPECT_GT(flatDistance(v3(get(g, "Deer", "Transform", "position")), hunter), 45.0f);
}

TEST_F(LivingAnimals, AShotBesideAGrazingDeerSendsItOffAndItComesBackIntoView) {
    auto game = start(2, 3);
    ChildProcess& g = *game;
    step(g, 2);
    ASSERT_EQ(get(g, "Deer", "AnimalBehaviour", "state"), "Graze");
    const V3 deer = v3(get(g, "Deer", "Transform", "position"));
    const V3 eye = v3(get(g, "Player/FPSCamera", "Transform", "position"));
    // Aim at the ground six metres beside it and fire.
    const V3 mark{deer.x + 6, deer.y, deer.z};
    const float pitch = float(std::atan2(mark.y - eye.y, flatDistance(mark, eye)) * 180 / M_PI);
    set(g, "Player", "FPSController", "rotationX", yawTo(eye, mark));
    set(g, "Player", "FPSController", "rotationY", pitch);
    step(g, 0.1);
    ask(g, {{"cmd", "touch"}, {"phase", "down"}, {"x", 1280 - 130}, {"y", 720 - 140}, {"finger", 1}});
    ask(g, {{"cmd", "step"}, {"frames", 3}});
    ask(g, {{"cmd", "touch"}, {"phase", "up"}, {"x", 1280 - 130}, {"y", 720 - 140}, {"finger", 1}});

    step(g, 1);
    EXPECT_EQ(get(g, "Deer", "AnimalBehaviour", "state"), "Flee");
    float farthest = 0;
    bool back = false;
    for (int t = 0; t < 90 && !back; ++t) {
        step(g, 1);
        const V3 now = v3(get(g, "Deer", "Transform", "position"));
        farthest = std::max(farthest, flatDistance(now, deer));
        // In view: within 20 degrees of where the hunter looks (the scope shows 30 each way), calm.
        const float off = std::abs(std::remainder(yawTo(eye, now) - yawTo(eye, mark), 360.0f));
        const Json state = get(g, "Deer", "AnimalBehaviour", "state");
        back = farthest > 20 && off < 20 && (state == "Graze" || state == "Walk") &&
               flatDistance(now, deer) < 55;
    }
    EXPECT_GT(farthest, 20.0f) << "it never ran";
    EXPECT_TRUE(back) << "it ran " << farthest << " m and did not come back into view";
}

}  // namespace
}  // namespace ws::test

namespace ws::test {
namespace {

// The infrared overlay of level 13 zooms with the scope, and one listener hears throughout.
TEST_F(LivingAnimals, TheThermalOverlayShowsTheScopesZoomAtOnceAndOneListenerHears) {
    auto game = start(13, 1);
    ChildProcess& g = *game;
    auto hearing = [&] {
        int n = 0;
        const Json ears = ask(g, {{"cmd", "find"}, {"component", "AudioListener"}, {"all", true}})["objects"];
        for (const Json& o : ears)
            n += o["activeInHierarchy"].get<bool>() &&
                 get(g, o["path"], "AudioListener", "enabled").get<bool>();
        return n;
    };
    EXPECT_EQ(hearing(), 1);
    const std::string rifle = scopeIn(g);
    ASSERT_FALSE(rifle.empty());
    step(g, 2);
    const float zoomed = get(g, "Player/FPSCamera", "Camera", "fieldOfView").get<float>();
    ASSERT_LT(zoomed, 30.0f) << "the scope is in";

    ask(g, {{"cmd", "tap"}, {"path", "Canvas/InfraredBtn"}});
    ask(g, {{"cmd", "step"}, {"frames", 1}});
    EXPECT_TRUE(get(g, "Player/FPSCamera/AnimalCamera", "Camera", "enabled").get<bool>());
    EXPECT_FLOAT_EQ(get(g, "Player/FPSCamera/AnimalCamera", "Camera", "fieldOfView").get<float>(),
                    get(g, "Player/FPSCamera", "Camera", "fieldOfView").get<float>());
    EXPECT_EQ(hearing(), 1);
}

}  // namespace
}  // namespace ws::test
