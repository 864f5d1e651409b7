// A rifle range: the hunter with the view camera and one rifle, the HUD, the time manager, the
// scope widgets and an animal zone straight ahead, on the real physics and animation.
#pragma once

#include <string>

#include "platform/anim/register_types.h"
#include "platform/audio/register_types.h"
#include "platform/content/register_types.h"
#include "platform/input/register_types.h"
#include "platform/physics/register_types.h"
#include "platform/ui/register_types.h"
#include "state/game_test.h"
#include "support/test_scene.h"
#include "weapon/Gun.h"
#include "weapon/follow.h"

namespace ws::test {

inline void installForWeapon(Engine& e) {
    installForGame(e);
    installPhysics(e);
    installAnim(e);
    installAudio(e, true);
    installInput(e);
    installUi(e);
    installContent(e);
}

// Gun values spliced into the rifle; the target zone's tag, component and distance ahead.
struct Range {
    std::string gun;
    std::string zoneTag = "Head";
    std::string zoneType = "Hit_Head";
    float distance = 50;
    float side = 30;          // metres to the right of the line of fire; 0 puts the zone in the aim
    std::string rifle = "";   // the holder's rifle node; empty: a rifle written in the scene with `gun`
    std::string animal = "";  // the target's node; empty: a lone head zone at `distance` and `side`
    std::string extra = "";   // more root objects, each followed by a comma
    std::string hud = "";     // more HUD fields, each followed by a comma
    std::string kills = "[2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2]";
};

// A rifle written in the scene with its own parts only; the holder hands it the shared ones.
inline std::string inlineRifle(const std::string& gun) {
    return R"({"name": "Rifle", "position": [0.2, -0.2, 0.5], "components": [
          {"type": "Gun", "ZoomFOVLists": [30, 15, 5],
           "firstGun": "@Player/FPSCamera/FirstGun", "gunHideParts": ["@Player/FPSCamera/Holder/Rifle/Body"]
           )" +
           (gun.empty() ? "" : ", " + gun) + R"(},
          {"type": "Animation", "clip": {"name": "Idle", "length": 1, "wrap": "loop", "curves": []},
           "clips": [{"name": "Shoot", "length": 0.2, "curves": []},
                     {"name": "Bolt", "length": 0.6, "wrap": "clampForever", "curves": []},
                     {"name": "Reload", "length": 1.5, "wrap": "clampForever", "curves": []}]},
          {"type": "AudioSource", "playOnAwake": false}],
          "children": [{"name": "Body"}]})";
}

inline std::string rangeScene(const Range& r) {
    const std::string d = std::to_string(r.distance), x = std::to_string(r.side);
    return R"({"objects": [
  {"name": "HUD", "tag": "GameController", "components": [{"type": "GamePlay_UI_Handler_B", )" +
           r.hud + R"("kills": )" + r.kills +
           R"(, "hitText": "@HUD/hitText", "ScoreText": "@HUD/ScoreText"}],
   "children": [{"name": "hitText", "active": false, "components": [{"type": "Text"}], "children": [
       {"name": "L0", "active": false}, {"name": "L1", "active": false}, {"name": "L2", "active": false},
       {"name": "L3", "active": false}, {"name": "L4", "active": false}]},
     {"name": "ScoreText", "active": false, "components": [{"type": "Text"}]}]},
  {"name": "Time", "components": [{"type": "TimeManagerB"}, {"type": "follow"},
     {"type": "bulletDetector", "time": "@Time", "ActionPresets": "@Time:follow"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
     {"name": "Slider", "components": [{"type": "RectTransform"}, {"type": "Slider", "maxValue": 2}]},
     {"name": "Aim", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
     {"name": "Cross0", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
     {"name": "Cross1", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
     {"name": "Cross2", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
  {"name": "Player", "tag": "Player", "components": [{"type": "FPSController", "FPSCamera": "@Player/FPSCamera",
       "gunCamera": "@Player/FPSCamera/GunCam"}],
   "children": [{"name": "FPSCamera", "position": [0, 1.6, 0],
     "components": [{"type": "Camera", "fieldOfView": 60}, {"type": "camRAy", "simpleAim": "@Canvas/Aim"}],
     "children": [
       {"name": "GunCam", "components": [{"type": "Camera", "depth": 1}]},
       {"name": "FollowCam", "components": [{"type": "Camera", "enabled": false, "depth": 2},
           {"type": "CameraFollowRotate", "enabled": false}]},
       {"name": "EndPoint", "position": [0.5, 0, 1]},
       {"name": "FirstGun", "active": false},
       {"name": "Holder", "components": [{"type": "GunHanddle", "FPScamera": "@Player/FPSCamera", "mainSlider": "@Canvas/Slider",
           "simpleAim": "@Canvas/Aim", "crossHairOwnUse": ["@Canvas/Cross0", "@Canvas/Cross1", "@Canvas/Cross2"],
           "followCam": "@Player/FPSCamera/FollowCam", "gunCam": "@Player/FPSCamera/GunCam",
           "followCamEndPosition": "@Player/FPSCamera/EndPoint", "time": "@Time"}, {"type": "RifleControls"}],
        "children": [)" +
           (r.rifle.empty() ? inlineRifle(r.gun) : r.rifle) + R"(]}]}]},
  )" + r.extra +
           (r.animal.empty() ? R"({"name": "Stag", "position": [)" + x + R"(, 1.6, )" + d +
                                   R"(], "components": [{"type": "DamageManager"}],
   "children": [{"name": "Zone", "tag": ")" +
                                   r.zoneTag + R"(", "components": [{"type": "BoxCollider", "isTrigger": true,
       "size": [1, 1, 1]}, {"type": ")" +
                                   r.zoneType + R"("}]}]})"
                             : r.animal) +
           R"(
]})";
}

class WeaponTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        writeTemplate("bullet", "Bullet", R"("components": [
            {"type": "AS_Bullet", "enabled": false, "DoHitMethodName": "HittingDetect"},
            {"type": "bulletRayHit"}, {"type": "bulletRayHit1"}, {"type": "bulletRayHit2"},
            {"type": "RigidBody", "enabled": false, "useGravity": false}],
            "children": [{"name": "Tip"}, {"name": "Case"}])");
    }
    // The rifle range with `gun` values; the rifle fires the "bullet" template.
    std::unique_ptr<TestScene> range(Range r = {}) {
        r.gun = R"("Bullets": "template:bullet")" + (r.gun.empty() ? "" : ", " + r.gun);
        auto t = std::make_unique<TestScene>(rangeScene(r), installForWeapon);
        t->step();
        return t;
    }
    static Gun& gun(TestScene& t) { return t.get<Gun>("Player/FPSCamera/Holder/Rifle"); }
};

}  // namespace ws::test
