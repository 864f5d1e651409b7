/*
 * Builds small JSON scenes to check how a level is set up and timed: where animals are placed, how
 * the infrared view comes and goes, how the scene is dressed for its environment, and how the
 * clock counts down and fails the level. The level index and environment flags are static and have
 * to be set before the TestScene is built, because components read them while the scene loads or
 * in its first frame. After that, GameStarted and timeOver decide whether the clock acts. Creating
 * the clock nearly freezes time, so tests that measure time set timeScale to 1 themselves.
 */
#include <gtest/gtest.h>

#include <set>

#include "hud/GamePlay_UI_Handler_B.h"
#include "level/Game_Controller_GZ1.h"
#include "level/LevelsContoller_B.h"
#include "level/TimerF.h"
#include "platform/render/camera.h"
#include "platform/render/image_effects.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/store/pref_store.h"
#include "state/game_test.h"
#include "support/test_scene.h"

namespace ws::test {
namespace {

// Repeats one JSON value n times as an array: numbers(3, "2") gives "[2,2,2]", and n = 0 gives
// "[]".
std::string numbers(int n, const std::string& each) {
    std::string s = "[";
    for (int k = 0; k < n; ++k) s += (k ? "," : "") + each;
    return s + "]";
}

// [SECTION] Placing the animals

class Placement : public GameTest {
  protected:
    // The "Enemy" tag lets a test count the placed animals in the scene itself, apart from the
    // controller's own list.
    void SetUp() override {
        GameTest::SetUp();
        // One template per hunt level, named after its index, so a copy tells which was used.
        for (int k = 0; k < 13; ++k)
            writeTemplate("a" + std::to_string(k), "A" + std::to_string(k), R"("tag": "Enemy")");
    }
    // A level scene with `points` spawn points 10 m apart along x and `animals` animals a level.
    std::string scene(int points, int animals) {
        // Point p stands at x = 10p, so an animal's position alone tells which point it was given;
        // pointsUsed() turns this back into the index.
        std::string spawns;
        for (int p = 0; p < points; ++p)
            spawns += std::string(p ? "," : "") + R"({"name": "P)" + std::to_string(p) +
                      R"(", "position": [)" + std::to_string(p * 10) + ", 0, 0]}";
        std::string templates;
        for (int k = 0; k < 13; ++k)
            templates += std::string(k ? "," : "") + "\"template:a" + std::to_string(k) + "\"";
        // TargetCount has 15 entries, for the hunt levels 0 to 14 only, while TimeCount has one
        // for each of the 30 levels. The limits are ten times the index except at level 20, where
        // 200.5 cannot be mistaken for a neighbour's value.
        return R"({"objects": [
            {"name": "Clock", "components": [{"type": "TimerF"}]},
            {"name": "Level", "components": [{"type": "LevelsContoller_B",
                "TargetCount": )" +
               numbers(15, std::to_string(animals)) + R"(,
                "TimeCount": [0,10,20,30,40,50,60,70,80,90,100,110,120,130,140,150,160,170,180,190,200.5,210,220,230,240,250,260,270,280,290],
                "Targets_Root": "@Spawns", "TargetsObject": [)" +
               templates + R"(]}]},
            {"name": "Spawns", "children": [)" +
               spawns + R"(]}]})";
    }
    // The spawn point each placed animal stands on.
    static std::vector<int> pointsUsed(LevelsContoller_B& lc) {
        std::vector<int> out;
        // A slot stays empty when no point was left for its animal, so the result can be shorter
        // than Animals. Rounding, not truncating, keeps 29.999 on point 3.
        for (const Ref<SceneObject>& a : lc.Animals)
            if (a) out.push_back(static_cast<int>(std::lround(a->transform().position().x / 10)));
        return out;
    }
};

TEST_F(Placement, NoSpawnPointTwiceAndTheFirstLevelsDrawAmongTheFirstFour) {
    struct Case {
        int level, points, animals;
        bool firstFourOnly;  // over every seed, no animal past point 3
        bool reachesBeyond;  // over the seeds, some animal past point 3
    };
    // The first levels draw among points 0 to 3, but the scan for a free point may carry an
    // animal further when the drawn point and those after it are taken.
    const Case cases[] = {
        {3, 8, 1, true, false}, {0, 8, 1, true, false}, {5, 8, 1, false, true},
        {3, 6, 5, false, true}, {7, 6, 6, false, true},
    };
    // The two crowded cases are settled by counting: five animals cannot share points 0 to 3, so
    // one has to go beyond them, and six animals on six points must fill them all. The single
    // animal of level 5 may draw any point, so it has 16 seeds in which to land past point 3.
    for (const Case& c : cases) {
        bool beyond = false;
        for (uint64_t seed = 1; seed <= 16; ++seed) {
            SCOPED_TRACE("level " + std::to_string(c.level) + " animals " + std::to_string(c.animals) +
                         " seed " + std::to_string(seed));
            GlobalScripts::CurrLevelIndex = c.level;
            TestScene ts(scene(c.points, c.animals), installForGame);
            // Goes between building the scene and the first frame, in which the animals are
            // placed; seeding after step() would come too late to affect the draw.
            ts.engine.random.seed(seed);
            ts.step();
            auto& lc = ts.get<LevelsContoller_B>("Level");
            const std::vector<int> used = pointsUsed(lc);
            // Also proves that no slot was left empty, since pointsUsed() skips those.
            ASSERT_EQ(used.size(), size_t(c.animals));
            // A set drops duplicates, so equal sizes mean that no point was used twice.
            EXPECT_EQ(std::set<int>(used.begin(), used.end()).size(), used.size());
            // Collected over all seeds, because one seed may well stay among the first four points
            // by chance.
            for (int p : used) beyond = beyond || p >= 4;
            for (const Ref<SceneObject>& a : lc.Animals) EXPECT_EQ(a->name, "A" + std::to_string(c.level));
        }
        if (c.firstFourOnly) {
            EXPECT_FALSE(beyond) << "level " << c.level;
        }
        if (c.reachesBeyond) {
            EXPECT_TRUE(beyond) << "level " << c.level;
        }
    }
}

TEST_F(Placement, InfraredLevelsReuseTheFirstTwoTemplates) {
    // There are 13 templates, for levels 0 to 12, so levels 13 and 14 start again at the front: 13
    // takes A0 and 14 takes A1.
    for (auto [level, name] : {std::pair{13, "A0"}, std::pair{14, "A1"}}) {
        GlobalScripts::CurrLevelIndex = level;
        TestScene ts(scene(5, 2), installForGame);
        ts.step();
        auto& lc = ts.get<LevelsContoller_B>("Level");
        ASSERT_EQ(lc.Animals.size(), 2u);
        for (const Ref<SceneObject>& a : lc.Animals) EXPECT_EQ(a->name, name);
    }
}

TEST_F(Placement, MoreAnimalsThanSpawnPointsPlacesWhatFitsAndStops) {
    GlobalScripts::CurrLevelIndex = 8;
    TestScene ts(scene(3, 5), installForGame);
    ts.step();
    auto& lc = ts.get<LevelsContoller_B>("Level");
    // The list keeps a slot for each of the five animals asked for, but only three are filled.
    // Code that walks Animals must therefore expect empty entries.
    ASSERT_EQ(lc.Animals.size(), 5u);
    EXPECT_EQ(pointsUsed(lc).size(), 3u);
    // Counts in the scene as well, so a copy that was made but never recorded in the list would
    // show up.
    EXPECT_EQ(ts.scene().findAllWithTag("Enemy").size(), 3u);
}

TEST_F(Placement, MissionLevelsPlaceNothingButTakeTheirTimeLimit) {
    // Level 20 lies past the 15 entries of TargetCount but within the 30 of TimeCount, so the time
    // limit has to be taken without a look at the animal count.
    GlobalScripts::CurrLevelIndex = 20;
    TestScene ts(scene(5, 2), installForGame);
    ts.step();
    EXPECT_TRUE(ts.scene().findAllWithTag("Enemy").empty());
    EXPECT_FLOAT_EQ(ts.get<TimerF>("Clock").time, 200.5f) << "the level's limit replaces the clock's 300 s";
    EXPECT_FLOAT_EQ(ts.engine.clock.timeScale, 0.0000001f) << "the clock's creation nearly freezes time";
}

// [SECTION] The infrared view of levels 13 and 14

TEST_F(Placement, InfraredPeriodRestoresTheNormalLookAfterFifteenSecondsOfPlay) {
    // Mesh has to stay the first child, because meshOf below reaches it by position. Its colour
    // differs from every material in the controller's lists, so an animal still wearing its own
    // material is noticed. Marker starts inactive, to show that the infrared view turns it on.
    writeTemplate("stag", "Stag", R"("children": [
        {"name": "Mesh", "components": [{"type": "MeshRenderer", "materials": [{"shader": "lit", "colour": "#102030"}]}]},
        {"name": "Brain Prefeb", "tag": "Brain", "children": [{"name": "Marker", "active": false}]}])");
    // Level 13 uses the first template and the first entry of both material lists. The second
    // entries are there so that picking the wrong one fails the test.
    GlobalScripts::CurrLevelIndex = 13;
    TestScene ts(R"({"objects": [
        {"name": "Look", "components": [{"type": "RenderSettings", "fog": true}]},
        {"name": "Level", "components": [{"type": "LevelsContoller_B", "TargetCount": )" +
                     numbers(15, "2") + R"(,
            "TimeCount": )" +
                     numbers(30, "100") + R"(, "Targets_Root": "@Spawns", "TargetsObject": ["template:stag"],
            "DummyMaterials": [{"shader": "unlit", "colour": "#ff4000"}, {"shader": "unlit", "colour": "#ff4001"}],
            "StandredMaterial": [{"shader": "lit", "colour": "#806040"}, {"shader": "lit", "colour": "#806041"}],
            "infraimg": "@Gauge"}]},
        {"name": "Spawns", "children": [{"name": "P0"}, {"name": "P1", "position": [5, 0, 0]}]},
        {"name": "FPSCamera", "components": [{"type": "Camera"}, {"type": "ColourTintEffect", "enabled": false}]},
        {"name": "AnimalCamera", "components": [{"type": "Camera", "enabled": false}]},
        {"name": "Infrared", "components": [{"type": "Image"}, {"type": "Button"}]},
        {"name": "Gauge", "components": [{"type": "Image", "imageType": "Filled", "fillAmount": 0}]}]})",
                 installForGame);
    // The animals are placed in this first frame; before it there would be no meshes to change.
    ts.step();
    ts.engine.clock.timeScale = 1;  // as the objective text does
    auto& lc = ts.get<LevelsContoller_B>("Level");
    auto& button = ts.get<Button>("Infrared");
    auto& tint = ts.get<ColourTintEffect>("FPSCamera");
    auto& animalCam = ts.get<Camera>("AnimalCamera");
    // Returns the material the animal's mesh wears now; comparing its address with the lists'
    // entries tells exactly which one was assigned.
    auto meshOf = [](const Ref<SceneObject>& a) {
        return a->transform().child(0)->object().getComponent<RenderComponent>()->material();
    };
    ASSERT_EQ(lc.Animals.size(), 2u);

    // Takes the pressed button so that it can disable it for the length of the period and enable
    // it again at the end.
    lc.Infra_Active(&button);
    EXPECT_TRUE(lc.isInfrared);
    EXPECT_FALSE(button.interactable);
    EXPECT_TRUE(tint.enabled());
    EXPECT_TRUE(animalCam.enabled());
    EXPECT_FALSE(RenderSettings::current().fog);
    // The gauge shows the share of the period still left: full at the start, and 0.2 / 15 with 0.2
    // s to go.
    EXPECT_FLOAT_EQ(ts.get<Image>("Gauge").fillAmount, 1.0f);
    EXPECT_EQ(prefs().getInt("Pressed"), 1);
    for (const Ref<SceneObject>& a : lc.Animals) {
        EXPECT_EQ(meshOf(a), lc.DummyMaterials[0].get());
        EXPECT_TRUE(a->transform().find("Brain Prefeb/Marker")->object().activeSelf());
    }

    // A pause does not use up the period.
    ts.engine.clock.timeScale = 0.001f;
    // Twenty real seconds at a scale of 0.001 use up only 0.02 s of the fifteen.
    ts.run(20);
    ts.engine.clock.timeScale = 1;
    // With the pause, about 14.82 s are used, so the view must still be on; the further 0.4 s
    // carry it past 15 s.
    ts.run(14.8);
    EXPECT_TRUE(lc.isInfrared);
    EXPECT_NEAR(ts.get<Image>("Gauge").fillAmount, 0.2f / 15, 0.01f);
    ts.run(0.4);
    EXPECT_FALSE(lc.isInfrared);
    EXPECT_TRUE(button.interactable);
    EXPECT_FALSE(tint.enabled());
    EXPECT_FALSE(animalCam.enabled());
    EXPECT_TRUE(RenderSettings::current().fog);
    for (const Ref<SceneObject>& a : lc.Animals) {
        // The animals get the list's standard material, not the one their template came with, so
        // that list decides how they look from here on.
        EXPECT_EQ(meshOf(a), lc.StandredMaterial[0].get());
        EXPECT_TRUE(a->transform().find("Brain Prefeb/Marker")->object().activeSelf()) << "markers stay on";
    }
    // It can be used again.
    lc.Infra_Active(&button);
    // The second use must start with the full 15 s, not with whatever the first one left over.
    EXPECT_TRUE(lc.isInfrared);
    EXPECT_FLOAT_EQ(lc.infraTime, 15.0f);
}

// [SECTION] Dressing the scene for its environment

class Dressing : public GameTest {
  protected:
    // Only Water starts active, and the fog is off with a density of 0.5, so each change made by
    // the dressing can be told from the authored state. In the sky and scope lists, snow is entry
    // 0 and desert entry 2. Every material has its own colour, and the cliffs and the stone start
    // with none.
    static std::string scene() {
        return R"({"objects": [
            {"name": "Look", "components": [{"type": "RenderSettings", "fog": false, "fogDensity": 0.5}]},
            {"name": "Dresser", "components": [{"type": "Game_Controller_GZ1",
                "water": "@Water", "Raining": "@Rain", "Storm": "@Storm", "Snowfalling": "@SnowFall",
                "ForestSound": "@ForestSound", "DesertSound": "@DesertSound", "SnowSound": "@SnowSound",
                "skyboxes": [{"shader": "sky", "colour": "#ffffff"}, {"shader": "sky", "colour": "#00ff00"}, {"shader": "sky", "colour": "#ffff00"}],
                "ScopeMaterial": {"shader": "lens", "colour": "#fffffe"},
                "ScopeCupemap": [{"gen": "solid", "cube": true, "colour": "#ffffff"}, {"gen": "solid", "cube": true, "colour": "#00ff00"},
                                 {"gen": "solid", "cube": true, "colour": "#ffff00"}],
                "CliffMesh": ["@Cliff1", "@Cliff2"], "stonemesh": ["@Stone"],
                "ForestCliff": {"shader": "lit", "colour": "#00ff01"}, "SnowCliff": {"shader": "lit", "colour": "#ffffff"},
                "DesertCliff": {"shader": "lit", "colour": "#ffff01"},
                "foreststone": {"shader": "lit", "colour": "#00ff02"}, "snowstone": {"shader": "lit", "colour": "#fefefe"},
                "desertstone": {"shader": "lit", "colour": "#ffff02"},
                "InfraredBtn": "@InfraredBtn"}]},
            {"name": "Water"}, {"name": "Rain", "active": false}, {"name": "Storm", "active": false},
            {"name": "SnowFall", "active": false}, {"name": "ForestSound", "active": false},
            {"name": "DesertSound", "active": false}, {"name": "SnowSound", "active": false},
            {"name": "InfraredBtn", "active": false},
            {"name": "Cliff1", "components": [{"type": "MeshRenderer"}]},
            {"name": "Cliff2", "components": [{"type": "MeshRenderer"}]},
            {"name": "Stone", "components": [{"type": "MeshRenderer"}]}]})";
    }
};

TEST_F(Dressing, ForestThenSnowEndsSnowyButKeepsTheForestRainAndSound) {
    // With both flags set, both dressings run, forest first. Whatever holds a single value, such
    // as sky, fog or cliff material, ends as snow left it, while objects the forest switched on
    // stay on.
    Game_Controller_GZ1::Forest = Game_Controller_GZ1::Snow = true;
    // The pause is made in the installer, before the scene's components exist, so finding the
    // sound running afterwards shows that the dressing resumed it.
    TestScene ts(scene(), [](Engine& e) {
        installForGame(e);
        AudioListener::setPaused(true);  // as the menu leaves it
    });
    // No step() is needed before these checks: the dressing is done while the scene loads.
    auto& d = ts.get<Game_Controller_GZ1>("Dresser");
    EXPECT_EQ(Game_Controller_GZ1::instance.get(), &d);
    EXPECT_FALSE(AudioListener::paused());
    const RenderSettings& look = RenderSettings::current();
    EXPECT_TRUE(look.fog);
    EXPECT_FLOAT_EQ(look.fogDensity, 0.013f);
    EXPECT_EQ(look.fogColour, Colour(152 / 255.0f, 152 / 255.0f, 152 / 255.0f, 1));
    EXPECT_EQ(look.skybox, d.skyboxes[0]);
    // The scope's lens has a cube texture of its own, which must change along with the sky or the
    // lens would reflect another environment.
    EXPECT_EQ(d.ScopeMaterial->texture("_Cube"), d.ScopeCupemap[0].get());
    for (const char* cliff : {"Cliff1", "Cliff2"})
        EXPECT_EQ(ts.get<MeshRenderer>(cliff).material(), d.SnowCliff.get());
    EXPECT_EQ(ts.get<MeshRenderer>("Stone").material(), d.snowstone.get());
    for (const char* on : {"SnowFall", "SnowSound", "Rain", "ForestSound"})
        EXPECT_TRUE(ts.object(on).activeSelf()) << on;
    for (const char* off : {"Water", "Storm", "DesertSound"})
        EXPECT_FALSE(ts.object(off).activeSelf()) << off;
}

TEST_F(Dressing, DesertLeavesTheAuthoredFogAndNoFlagLeavesTheSceneAsAuthored) {
    Game_Controller_GZ1::Desert = true;
    {
        // The inner block ends this scene before the next one is built, so that
        // RenderSettings::current() further down speaks of the second scene.
        TestScene ts(scene(), installForGame);
        auto& d = ts.get<Game_Controller_GZ1>("Dresser");
        // The desert sets sky, cliffs and storm but leaves the fog alone, so both authored values
        // must come through unchanged.
        EXPECT_FALSE(RenderSettings::current().fog);
        EXPECT_FLOAT_EQ(RenderSettings::current().fogDensity, 0.5f);
        EXPECT_EQ(RenderSettings::current().skybox, d.skyboxes[2]);
        EXPECT_EQ(ts.get<MeshRenderer>("Cliff1").material(), d.DesertCliff.get());
        EXPECT_TRUE(ts.object("Storm").activeSelf());
        EXPECT_FALSE(ts.object("Water").activeSelf());
    }
    // The flag is static and survives the scene, so it has to be cleared by hand before the second
    // scene loads.
    Game_Controller_GZ1::Desert = false;
    TestScene ts(scene(), installForGame);
    // The scene authors no skybox and no cliff material, so null here means that nothing was
    // assigned.
    EXPECT_EQ(RenderSettings::current().skybox, nullptr);
    EXPECT_EQ(ts.get<MeshRenderer>("Cliff1").material(), nullptr);
    EXPECT_TRUE(ts.object("Water").activeSelf());
    EXPECT_FALSE(ts.object("Rain").activeSelf());
}

TEST_F(Dressing, InfraredButtonShowsOnLevelsThirteenAndFourteenOnly) {
    // Tests the levels on both sides of the range, 12 and 15, so that a limit off by one in either
    // direction fails.
    for (auto [level, shown] :
         {std::pair{12, false}, std::pair{13, true}, std::pair{14, true}, std::pair{15, false}}) {
        GlobalScripts::CurrLevelIndex = level;
        TestScene ts(scene(), installForGame);
        // Unlike the rest of the dressing, the button is checked after a first frame.
        ts.step();
        EXPECT_EQ(ts.object("InfraredBtn").activeSelf(), shown) << "level " << level;
    }
}

// [SECTION] The level clock

class LevelClock : public GameTest {
  protected:
    // There is no LevelsContoller_B here to set a limit, so each test writes the clock's time
    // itself. The HUD object is present because running out of time has to bring up its failed
    // panel.
    static constexpr const char* kScene = R"({"objects": [
        {"name": "Clock", "components": [{"type": "TimerF", "timerText": "@Display", "Timeup": "@Timeup"}]},
        {"name": "Display", "components": [{"type": "Text"}]},
        {"name": "Timeup", "active": false},
        {"name": "HUD", "tag": "GameController", "components": [{"type": "GamePlay_UI_Handler_B", "failedPanel": "@Failed"}]},
        {"name": "Failed", "active": false}]})";
};

TEST_F(LevelClock, ShowsWholeMinutesAndRoundedSecondsOfTheTimeLeftAtTheFrameStart) {
    TestScene ts(kScene, installForGame);
    // Without this the near freeze from the clock's creation would make a frame take almost
    // nothing off the time.
    ts.engine.clock.timeScale = 1;
    GlobalScripts::GameStarted = true;
    auto& clock = ts.get<TimerF>("Clock");
    // Minutes are cut and seconds rounded separately, without a carry or a leading zero. 119.6 s
    // is one whole minute and 59.6 s, shown as "1:60"; 125 s shows "2:5"; and 59.4 s rounds down
    // to "0:59".
    for (auto [left, shown] :
         {std::pair{119.6f, "1:60"}, std::pair{125.0f, "2:5"}, std::pair{59.4f, "0:59"}}) {
        clock.time = left;
        ts.step();
        EXPECT_EQ(ts.get<Text>("Display").text, shown);
        // The text shows the value from before this frame's 1/60 s was taken off, so display and
        // field differ by one frame.
        EXPECT_NEAR(clock.time, left - 1 / 60.0f, 1e-4f);
    }
}

TEST_F(LevelClock, StopsWhilePausedTurnsRedForTheLastTenSecondsAndFailsAtZero) {
    TestScene ts(kScene, installForGame);
    ts.engine.clock.timeScale = 1;
    auto& clock = ts.get<TimerF>("Clock");
    auto& display = ts.get<Text>("Display");
    // Just above ten, so that a single running frame, 1/60 s, carries it below, to about 9.988.
    clock.time = 10.005f;
    ts.step();
    EXPECT_FLOAT_EQ(clock.time, 10.005f) << "the objective panel is still up";
    GlobalScripts::GameStarted = true;
    ts.step();
    EXPECT_EQ(display.colour, Colour(1, 0, 0, 1));
    GlobalScripts::GameStarted = false;
    // These five frames may neither change the colour nor cost any time. The check after the next
    // run depends on it.
    ts.step(5);
    GlobalScripts::GameStarted = true;
    EXPECT_EQ(display.colour, Colour(1, 0, 0, 1));

    // About 9.988 - 9.95 = 0.038 s are left here. Had the five paused frames counted, they would
    // have taken 0.083 s and the level would be over already. The 0.1 s that follow pass zero.
    ts.run(9.95);
    EXPECT_FALSE(GlobalScripts::timeOver);
    ts.run(0.1);
    EXPECT_TRUE(GlobalScripts::timeOver);
    EXPECT_TRUE(ts.object("Timeup").activeSelf());
    EXPECT_TRUE(ts.object("Failed").activeSelf());
    // The scale of a lost level, not that of a pause or a win, which is 0.001.
    EXPECT_FLOAT_EQ(ts.engine.clock.timeScale, 0.0001f);
}

TEST_F(LevelClock, AWonLevelIsNeverFailedByTheClock) {
    TestScene ts(kScene, installForGame);
    GlobalScripts::GameStarted = true;
    GlobalScripts::timeOver = true;
    // The time is already below zero and GameStarted is true, so timeOver is the one thing that
    // holds the failure back.
    ts.get<TimerF>("Clock").time = -1;
    // Runs several frames, since a clock that ignored the flag would fail the level in one of
    // them.
    ts.step(3);
    EXPECT_FALSE(ts.object("Failed").activeSelf());
    EXPECT_FALSE(ts.object("Timeup").activeSelf());
}

}  // namespace
}  // namespace ws::test
