// The autoplay bot on a flat range with a real stag and the free rifle: it dismisses the objective,
// searches, and kills the stag it can see; it never shoots at one hidden behind a wall.
#include <gtest/gtest.h>

#include "animals/DamageManager.h"
#include "state/GlobalScripts.h"
#include "weapon/AutoplayBot.h"
#include "weapon_scene.h"

namespace ws::test {
namespace {

// The stag with its hit points and the game's zone components on the generated zone colliders.
std::string stagAt(const std::string& position) {
    const std::string spine = "Model/Root/Hips/Spine", head = spine + "/Chest/Neck/Head";
    return R"({"template": "animals/stag", "name": "Stag", "tag": "Enemy", "position": )" + position + R"(,
      "components": [{"type": "DamageManager", "hp": 30}],
      "attach": {")" +
           spine + R"(/BodyZone": [{"type": "Hit_Body"}], ")" + head + R"(/HeadZone": [{"type": "Hit_Head"}],
                 ")" +
           head + R"(/Brain Prefeb": [{"type": "Hit_Brain"}], ")" + spine +
           R"(/Chest/Heart": [{"type": "Hit_Heart"}],
                 ")" +
           spine + R"(/Chest/LungAnim": [{"type": "Hit_Lungs"}]}})";
}

struct Case {
    const char* name;
    std::string stag;  // where the stag stands
    std::string wall;  // root objects between, or nothing
    bool killed;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Autoplay : public WeaponTest, public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {
        WeaponTest::SetUp();
        setContentRoot(content_->previousRoot());  // the real rifle and stag
        AssetLibrary::global().clearCache();
        GlobalScripts::CurrLevelIndex = 0;
    }
};

TEST_P(Autoplay, KillsWhatItSeesAndNothingHidden) {
    const Case& c = GetParam();
    Range r;
    r.rifle = R"({"template": "weapon/rifle0", "name": "Rifle", "position": [0.2, -0.2, 0.5]})";
    r.animal = stagAt(c.stag);
    r.kills = "[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]";
    r.hud = R"("ObjectivePanel": "@Canvas/Objective", "successPanel": "@Canvas/Success", )";
    r.extra =
        R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [600, 1, 600]}]},
      )" +
        c.wall;
    // The objective and success panels live on the canvas the HUD names.
    std::string json = rangeScene(r);
    const std::string anchor = R"("name": "Canvas", "components": [{"type": "Canvas"}], "children": [)";
    json.replace(json.find(anchor), anchor.size(), anchor + R"(
     {"name": "Objective", "active": false, "components": [{"type": "RectTransform"}], "children": [
       {"name": "OK", "components": [{"type": "RectTransform"}, {"type": "Image"},
         {"type": "Button", "onClick": [{"target": "@HUD:GamePlay_UI_Handler_B", "op": "OnObjectiveOk"}]}]}]},
     {"name": "Success", "active": false, "components": [{"type": "RectTransform"}]},)");
    TestScene t(json, [](Engine& e) {
        installForWeapon(e);
        installAutoplay(e);
    });
    AutoplayBot& bot = t.get<AutoplayBot>("Player");
    t.run(3);
    EXPECT_TRUE(GlobalScripts::GameStarted) << "the bot taps the objective's OK";
    // A miss under the bullet camera holds the view in slow motion until the bullet goes, so the
    // limit is generous in real time; the hunt itself takes a few shots at most.
    const double end = t.engine.clock.realtimeSinceStartup + 150;
    while (t.engine.clock.realtimeSinceStartup < end && DamageManager::KilledAnimal == 0) t.step();
    EXPECT_EQ(DamageManager::KilledAnimal, c.killed ? 1 : 0);
    if (!c.killed) {
        EXPECT_EQ(bot.shotsFired, 0) << "no shot at a stag behind the wall";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Range, Autoplay,
    ::testing::Values(
        Case{"BehindTheHunter", "[45, 0, -60]", "", true},
        Case{
            "BehindAWall", "[0, 0, 60]",
            R"({"name": "Wall", "position": [0, 3, 30], "components": [{"type": "BoxCollider", "size": [40, 6, 1]}]},)",
            false}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ws::test
