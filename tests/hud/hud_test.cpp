/*
 * Plays levels through the gameplay screen's handler and checks what the player sees and what gets
 * recorded: objective, pause, win, loss, leaving a level, shot scores and the closing scope. The
 * fixture writes one JSON scene, and start() picks a level, loads that scene, runs a frame and
 * dismisses the objective, so most tests begin in running play. A test then sets shared static
 * state such as the kill count or organ flags, calls the handler, lets real time pass with run(),
 * and reads panels, prefs and events. Delays are checked just before and just after they fall due.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/register_types.h"

#include "animals/DamageManager.h"
#include "hud/GamePlay_UI_Handler_B.h"
#include "hud/TypingText.h"
#include "level/TimerF.h"
#include "platform/services/analytics.h"
#include "platform/store/pref_store.h"
#include "platform/ui/slider.h"
#include "state/game_test.h"
#include "support/test_scene.h"
#include "weapon/Gun.h"

namespace ws::test {
namespace {

// The gameplay screen as the HUD sees it. Level k needs kills[k] = k % 4 + 1 kills, so a mission
// and the hunt level at its position need different counts (level 15 needs 4, level 0 one).
std::string gameplayScene() {
    // Both lists are built in step, one entry for each of the 30 levels, 0 to 29, and end up as
    // JSON arrays spliced into the scene text below.
    std::string kills = "[", times = "[";
    for (int k = 0; k < 30; ++k) {
        kills += (k ? "," : "") + std::to_string(k % 4 + 1);
        // Level 4 gets 90 s, level 0 gets 90.5 s and the others 120 s, so a test on level 3 can
        // count down from 120.
        times += std::string(k ? "," : "") + (k == 4 ? "90" : k == 0 ? "90.5" : "120");
    }
    kills += "]";
    times += "]";
    // The authored state is the opposite of what the tests expect, so that a pass proves the
    // handler acted: Canvas starts inactive, the second rifle's objects are on and the first's
    // off, and Hit holds the text "old". Only Cross0 has an enabled Image, which the scope test
    // relies on.
    return R"({"objects": [
        {"name": "Clock", "components": [{"type": "TimerF", "timerText": "@Canvas/Clock"}]},
        {"name": "Level", "components": [{"type": "LevelsContoller_B", "TimeCount": )" +
           times + R"(}]},
        {"name": "GameController", "tag": "GameController", "components": [{"type": "GamePlay_UI_Handler_B",
            "successPanel": "@Canvas/Success", "failedPanel": "@Canvas/Failed", "pausedPanel": "@Canvas/Paused",
            "loadingPanel": "@Canvas/Loading", "loadingimage": "@Canvas/Loading/Bar",
            "GoodJobText": "@Canvas/GoodJob/Text", "GoodJobPanel": "@Canvas/GoodJob", "story": "Good!",
            "kills": )" +
           kills + R"(, "hitText": "@Canvas/Hit", "ScoreText": "@Canvas/Score",
            "UICanvas": "@Canvas", "ObjectivePanel": "@Canvas/Objective", "HuntedAnimal": "@Canvas/Counter",
            "GunsModel": ["@Rifles/M0", "@Rifles/M1"], "GunsBolt": ["@Rifles/B0", "@Rifles/B1"],
            "DummyGuns": ["@Rifles/D0", "@Rifles/D1"]}]},
        {"name": "Canvas", "active": false, "children": [
            {"name": "Clock", "components": [{"type": "Text"}]},
            {"name": "Counter", "components": [{"type": "Text"}]},
            {"name": "Success", "active": false}, {"name": "Failed", "active": false}, {"name": "Paused", "active": false},
            {"name": "Loading", "active": false, "children": [
                {"name": "Bar", "components": [{"type": "Image", "imageType": "Filled", "fillAmount": 0}]}]},
            {"name": "GoodJob", "active": false, "children": [
                {"name": "Text", "active": false, "components": [{"type": "Text"}]}]},
            {"name": "Hit", "active": false, "components": [{"type": "Text", "text": "old"}], "children": [
                {"name": "Body", "active": false}, {"name": "Head", "active": false}, {"name": "Brain", "active": false},
                {"name": "Heart", "active": false}, {"name": "Lungs", "active": false}]},
            {"name": "Score", "active": false, "components": [{"type": "Text"}]},
            {"name": "Objective", "active": false, "components": [{"type": "TypingText", "TimePause": 0.05,
                "DlgBar_Text": "@Canvas/Objective/Line"}],
             "children": [{"name": "Line", "components": [{"type": "Text", "enabled": false}]}]},
            {"name": "Cross0", "components": [{"type": "Image"}]},
            {"name": "Cross1", "components": [{"type": "Image", "enabled": false}]},
            {"name": "Cross2", "components": [{"type": "Image", "enabled": false}]},
            {"name": "Zoom", "components": [{"type": "Slider", "maxValue": 3}]}]},
        {"name": "Rifles", "children": [{"name": "M0", "active": false}, {"name": "M1"}, {"name": "B0", "active": false},
            {"name": "B1"}, {"name": "D0", "active": false}, {"name": "D1"},
            {"name": "Rifle", "components": [{"type": "Gun", "crossHairOwnUse": ["@Canvas/Cross0", "@Canvas/Cross1",
                "@Canvas/Cross2"], "mainSlider": "@Canvas/Zoom"}]}]}]})";
}

// Holds the scene file and the helpers shared by the tests. The scene is loaded by name through
// SceneLoader, so the restart and next buttons can load it again the same way.
class Hud : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        write("scenes/gameplay.json", gameplayScene());
    }
    // The gameplay scene of level `level`, loaded through the build list as the menu loads it,
    // with its first frame run and play started.
    std::unique_ptr<TestScene> start(int level) {
        // Must come before the load, because the scene takes its kill count, time limit and
        // objective text from this index.
        GlobalScripts::CurrLevelIndex = level;
        // The empty scene only brings the engine up with the game's types; loadNow() then puts the
        // gameplay scene in its place, inside the same TestScene.
        auto ts = std::make_unique<TestScene>(R"({"objects": []})", installForGame);
        SceneLoader::get().loadNow("Game_Play_B");
        ts->step();
        prefs().setInt("Tutorial", 1);
        // This call is what starts play: after it GameStarted is true and the objective panel is
        // gone, the state in which the tests take over.
        hud().OnObjectiveOk();
        return ts;
    }
    // Looks the instance up on each call instead of keeping a reference, since several tests
    // replace the scene. It dereferences without a check, so a scene with the handler must be
    // loaded first.
    static GamePlay_UI_Handler_B& hud() { return *GamePlay_UI_Handler_B::instance; }
    // Asks for activeInHierarchy, so an object under an inactive parent counts as hidden even when
    // its own flag is on. Tests that mean the object's own flag read activeSelf() instead.
    static bool shown(TestScene& ts, const std::string& path) { return ts.object(path).activeInHierarchy(); }
    // Copies name and parameters into plain pairs so that whole event lists can be compared with
    // ==, which checks their order and count as well as their contents.
    static std::vector<std::pair<std::string, Json>> events() {
        std::vector<std::pair<std::string, Json>> out;
        for (const AnalyticsEvent& e : analytics().events()) out.emplace_back(e.name, e.params);
        return out;
    }
    // The number goes into both the name and the parameters: event("Snow_Levels_Fail", 5) is the
    // name "Snow_Levels_Fail5" with the parameters {"Snow_Levels_Fail": 5}.
    static std::pair<std::string, Json> event(const std::string& word, int n) {
        return {word + std::to_string(n), Json{{word, n}}};
    }
};

// [SECTION] Start, objective and pause

TEST_F(Hud, StartShowsTheChosenRifleAndTypesTheObjectiveInNormalTime) {
    // Loads the scene by hand instead of through start(), which would dismiss the objective panel
    // this test looks at.
    GlobalScripts::CurrLevelIndex = 5;
    TestScene ts(R"({"objects": []})", installForGame);
    SceneLoader::get().loadNow("Game_Play_B");
    // Checked before any frame has run, because the first step() already brings the scale back to
    // 1.
    EXPECT_FLOAT_EQ(ts.engine.clock.timeScale, 0.0000001f);
    ts.step();
    EXPECT_FLOAT_EQ(ts.engine.clock.timeScale, 1.0f) << "typing ends the clock's near freeze";
    EXPECT_TRUE(shown(ts, "Canvas/Objective"));
    EXPECT_TRUE(ts.get<Text>("Canvas/Objective/Line").enabled());
    for (const char* on : {"Rifles/M0", "Rifles/B0", "Rifles/D0"}) EXPECT_TRUE(shown(ts, on)) << on;
    for (const char* off : {"Rifles/M1", "Rifles/B1", "Rifles/D1"}) EXPECT_FALSE(shown(ts, off)) << off;

    // Level 5 needs 5 % 4 + 1 = 2 kills and has 120 s. The double space after "down" belongs to
    // the expected text.
    const std::string goal = "Hunt down  2 Hippo that are showing on your map With In 120 Seconds";
    // Ten pauses of 0.05 s, plus 0.01 s of slack, give eleven characters: one appears before the
    // first pause and one after each. Those eleven are "Hunt down" and its two spaces.
    ts.run(0.05 * 10 + 0.01);
    EXPECT_EQ(ts.get<Text>("Canvas/Objective/Line").text, goal.substr(0, 11));
    // One pause for each character of the whole text is more than the rest needs, so the typing
    // must have finished and stay at the full line.
    ts.run(0.05 * goal.size());
    EXPECT_EQ(ts.get<Text>("Canvas/Objective/Line").text, goal);
    EXPECT_EQ(ts.get<Text>("Canvas/Counter").text, "0/2");
}

TEST_F(Hud, ObjectiveTextsKeepEverySpaceOfTheGame) {
    struct Case {
        int level, kills;
        float limit;
        const char* text;
    };
    // The spacing differs from level to level and is compared exactly: level 4 has no space around
    // its count, and level 22 has one space after "Deer" where level 29 has two. A whole limit
    // prints without decimals, 90.5 keeps its half, and level 30, past the last level, gives an
    // empty text.
    const Case cases[] = {
        {4, 1, 90, "Hunt down1Boar that are showing on your map  With In 90Seconds"},
        {5, 2, 120, "Hunt down  2 Hippo that are showing on your map With In 120 Seconds"},
        {13, 3, 150,
         "Hunt down  3 Stags that are showing on your map With In 150 Seconds With A BRAIN SHOT by using "
         "Infrared Button."},
        {22, 9, 300,
         "Hunt down 2 Elephant, 1 Hippo, 1 Pig, 1 Rhino, 1 Wolf, 2 Lion, 1 Boar and 1 Deer that are showing "
         "on your map With In 300 Seconds"},
        {29, 9, 240,
         "Hunt down 2 Elephant, 1 Hippo, 1 Pig, 1 Rhino, 1 Wolf, 2 Lion, 1 Boar and 1 Deer  that are showing "
         "on your map With In 240 Seconds"},
        {0, 2, 90.5f, "Hunt down  2 Stag that are showing on your map  With In 90.5 Seconds"},
        {30, 1, 60, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypingText::ObjectiveText(c.level, c.kills, c.limit), c.text) << c.level;
}

TEST_F(Hud, PauseStopsTheLevelClockAndResumeRunsIt) {
    auto ts = start(3);
    EXPECT_TRUE(GlobalScripts::GameStarted);
    EXPECT_FALSE(shown(*ts, "Canvas/Objective"));
    auto& clock = ts->get<TimerF>("Clock");
    ts->run(1);
    // Level 3 has 120 s, so a second of play leaves 119. The tolerance of 0.05 s covers up to
    // about three frames of rounding.
    EXPECT_NEAR(clock.time, 119, 0.05);

    hud().OnTapPause();
    EXPECT_FALSE(GlobalScripts::GameStarted);
    EXPECT_FLOAT_EQ(ts->engine.clock.timeScale, 0.001f);
    EXPECT_TRUE(shown(*ts, "Canvas/Paused"));
    // run() counts real seconds, so two of them pass here while the level clock has to stand
    // still.
    ts->run(2);
    EXPECT_NEAR(clock.time, 119, 0.05);

    hud().OnTapResume();
    EXPECT_TRUE(GlobalScripts::GameStarted);
    EXPECT_FLOAT_EQ(ts->engine.clock.timeScale, 1.0f);
    EXPECT_FALSE(shown(*ts, "Canvas/Paused"));
    ts->run(1);
    EXPECT_NEAR(clock.time, 118, 0.05);

    // The desktop's pause key toggles the same way.
    installInput(ts->engine);
    Input& in = gameInput();
    in.key(Key::Escape, true);
    ts->step();
    EXPECT_TRUE(shown(*ts, "Canvas/Paused"));
    EXPECT_FLOAT_EQ(ts->engine.clock.timeScale, 0.001f);
    // Releases the key for a frame, so that the next press is a new one and not the same key still
    // held down.
    in.key(Key::Escape, false);
    ts->step();
    in.key(Key::Escape, true);
    ts->step();
    EXPECT_FALSE(shown(*ts, "Canvas/Paused"));
    EXPECT_FLOAT_EQ(ts->engine.clock.timeScale, 1.0f);
}

// [SECTION] Completion and failure

TEST_F(Hud, AHuntLevelIsWonAtItsKillCountWithBannerPanelAndProgress) {
    // The environment flag decides which progress key and which event names a result uses; Forest
    // goes with "Unlocked" and the Forest_Levels events.
    Game_Controller_GZ1::Forest = true;
    auto ts = start(1);  // needs 2 kills
    // Complete_level() compares this count with the level's need, so calling it early must change
    // nothing.
    DamageManager::KilledAnimal = 1;
    hud().Complete_level();
    EXPECT_TRUE(GlobalScripts::GameStarted) << "one kill short";
    EXPECT_FALSE(GlobalScripts::timeOver);

    DamageManager::KilledAnimal = 2;
    hud().Complete_level();
    EXPECT_FALSE(GlobalScripts::GameStarted);
    EXPECT_TRUE(GlobalScripts::timeOver);
    EXPECT_TRUE(shown(*ts, "Canvas/GoodJob/Text"));
    // With 0.125 s a letter, the letters due at 0, 0.125 and 0.25 s have appeared by 0.3 s, which
    // makes "Goo".
    ts->run(0.3);
    EXPECT_EQ(ts->get<Text>("Canvas/GoodJob/Text").text, "Goo");
    ts->run(0.4);  // five letters, one each 0.125 s of real time
    EXPECT_TRUE(shown(*ts, "Canvas/Success"));
    EXPECT_FALSE(ts->object("Canvas/GoodJob").activeSelf());
    EXPECT_EQ(ts->get<Text>("Canvas/GoodJob/Text").text, "");
    EXPECT_FALSE(prefs().hasKey("Unlocked")) << "progress waits 3 s";

    // Brings the total since the win to 0.3 + 0.4 + 2.4 = 3.1 s, just past the 3 s wait.
    ts->run(2.4);
    EXPECT_FLOAT_EQ(ts->engine.clock.timeScale, 0.001f);
    // The key was absent, so progress counts from 0 up to 1, and the success event carries the new
    // value.
    EXPECT_EQ(prefs().getInt("Unlocked"), 1);
    EXPECT_EQ(prefs().getInt("Pressed"), 1);
    EXPECT_EQ(events(), (std::vector{event("Forest_Levels_Success", 1)}));
    EXPECT_EQ(ts->get<Text>("Canvas/Counter").text, "2/2");
}

// A win raises a stored value by one if it is not beyond the level played, and leaves it alone
// otherwise. On level 3, Unlocked goes from 2 to 3 while Unlocked1 stays at 7. With two
// environments set, both are handled, Forest first.
TEST_F(Hud, ResultsWriteTheProgressAndEventsOfEverySetEnvironment) {
    struct Case {
        bool forest, snow, desert;
        int level;
        int stored[3];  // Unlocked, Unlocked1, Unlocked2 before; -1 absent
        int after[3];   // after the win; -1 absent
        std::vector<std::pair<std::string, Json>> won, failed;
    };
    // Each event carries the progress after the win, even where it did not move: the Snow case on
    // level 2 reports 5, and so does its failure.
    const Case cases[] = {
        {true,
         false,
         false,
         0,
         {-1, -1, -1},
         {1, -1, -1},
         {event("Forest_Levels_Success", 1)},
         {event("Forest_Levels_Fail", 1)}},
        {false,
         true,
         false,
         2,
         {-1, 5, -1},
         {-1, 5, -1},
         {event("Snow_Levels_Success", 5)},
         {event("Snow_Levels_Fail", 5)}},
        {false,
         false,
         true,
         4,
         {-1, -1, 4},
         {-1, -1, 5},
         {event("Desert_Levels_Success", 5)},
         {event("Desert_Levels_Fail", 5)}},
        {true,
         true,
         false,
         3,
         {2, 7, -1},
         {3, 7, -1},
         {event("Forest_Levels_Success", 3), event("Snow_Levels_Success", 7)},
         {event("Forest_Levels_Fail", 3), event("Snow_Levels_Fail", 7)}},
    };
    const char* keys[3] = {"Unlocked", "Unlocked1", "Unlocked2"};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Game_Controller_GZ1::Forest = c.forest;
        Game_Controller_GZ1::Snow = c.snow;
        Game_Controller_GZ1::Desert = c.desert;
        // The loop has no reset of its own and relies on each case's TestScene for an empty pref
        // store and event log: the second case expects no "Unlocked", which the first one wrote.
        // Stored progress therefore goes in after start().
        auto ts = start(c.level);
        for (int k = 0; k < 3; ++k)
            if (c.stored[k] >= 0) prefs().setInt(keys[k], c.stored[k]);
        hud().Level_Completed();
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(prefs().hasKey(keys[k]), c.after[k] >= 0) << keys[k];
            if (c.after[k] >= 0) {
                EXPECT_EQ(prefs().getInt(keys[k]), c.after[k]) << keys[k];
            }
        }
        EXPECT_EQ(events(), c.won);
        // Remembers how many events the win left, so that the failure's events can be compared
        // alone.
        const size_t before = analytics().events().size();
        hud().Level_Failed();
        EXPECT_FLOAT_EQ(ts->engine.clock.timeScale, 0.0001f);
        EXPECT_TRUE(shown(*ts, "Canvas/Failed"));
        auto all = events();
        // The parentheses matter: with braces this would be a vector holding the two iterators
        // instead of the events between them.
        EXPECT_EQ(std::vector(all.begin() + before, all.end()), c.failed);
        for (int k = 0; k < 3; ++k) {
            if (c.after[k] >= 0) {
                EXPECT_EQ(prefs().getInt(keys[k]), c.after[k]) << "a failure changes no progress";
            }
        }
    }
}

TEST_F(Hud, ZoneLevelsAreWonOnlyWithTheirOrganAndMissionsShowTheSuccessPanel) {
    // The three organ flags are the hits set before the check; won is the expected result and
    // banner tells whether the "Good!" text must appear.
    struct Case {
        int level;
        bool brain, heart, lungs;
        bool won, banner;
    };
    // Level 13 wants the brain alone and level 14 the heart alone, so an extra organ loses as
    // surely as none. Level 29 wins with brain and heart together, a pair that level 13 refuses.
    // The missions, 28, 29 and 16, win without the banner, and 16 needs no organ.
    const Case cases[] = {
        {13, true, false, false, true, true},  {13, false, false, false, false, false},
        {13, true, true, false, false, false}, {13, false, true, false, false, false},
        {14, false, true, false, true, true},  {14, true, false, true, false, false},
        {28, true, false, false, true, false}, {29, false, false, false, false, false},
        {29, true, true, false, true, false},  {16, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.brain ? " brain" : "") +
                     (c.heart ? " heart" : "") + (c.lungs ? " lungs" : ""));
        Game_Controller_GZ1::Forest = true;
        auto ts = start(c.level);
        bulletRayHit::brain_s = c.brain;
        bulletRayHit::Heart_s = c.heart;
        bulletRayHit::lung_s = c.lungs;
        // Gives the level exactly the kills it needs, so that only the organ flags can decide the
        // result.
        DamageManager::KilledAnimal = c.level % 4 + 1;
        hud().Complete_level();
        EXPECT_EQ(shown(*ts, "Canvas/GoodJob/Text"), c.banner);
        ts->run(1.6);
        EXPECT_EQ(shown(*ts, "Canvas/Cross0"), c.won) << "a zone failure takes the scope away at 1.5 s";
        EXPECT_FALSE(shown(*ts, "Canvas/Failed"));
        // Brings the total to 3.1 s. A lost level has no Failed panel at 1.6 s but must have one
        // by now.
        ts->run(1.5);
        EXPECT_EQ(shown(*ts, "Canvas/Failed"), !c.won);
        // A loss writes no progress, so getInt() falls back to 0, the number its event carries
        // too.
        EXPECT_EQ(prefs().getInt("Unlocked"), c.won ? 1 : 0);
        EXPECT_EQ(events(),
                  (std::vector{c.won ? event("Forest_Levels_Success", 1) : event("Forest_Levels_Fail", 0)}));
        if (c.won) {
            EXPECT_TRUE(shown(*ts, "Canvas/Success"));
        }
        // The kill count, organ flags and timeOver are static and outlive the scene, so the next
        // case would otherwise start with this one's result.
        resetGameState();
    }
}

TEST_F(Hud, AMissionIsWonAtTheCountItsCounterShows) {
    // These levels need 4, 3 and 4 kills, while the hunt levels at their positions, 0, 3 and 12,
    // need 1, 4 and 1. Reading the wrong entry would end levels 15 and 27 too early and level 18
    // too late.
    for (int level : {15, 18, 27}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Game_Controller_GZ1::Forest = true;
        auto ts = start(level);
        const int need = level % 4 + 1;
        // The hunt level at the mission's position needs another count; it must not decide.
        ASSERT_NE(need, (level - 15) % 4 + 1);
        // Tries every count short of the need, from zero up, since a single early win would go
        // unnoticed if only the last count were tested.
        for (int killed = 0; killed < need; ++killed) {
            DamageManager::KilledAnimal = killed;
            hud().Complete_level();
            ts->step();
            EXPECT_TRUE(GlobalScripts::GameStarted) << killed << " kills";
        }
        DamageManager::KilledAnimal = need;
        hud().Complete_level();
        ts->step();
        EXPECT_EQ(ts->get<Text>("Canvas/Counter").text, std::to_string(need) + "/" + std::to_string(need));
        EXPECT_TRUE(GlobalScripts::timeOver);
        ts->run(3.1);
        EXPECT_TRUE(shown(*ts, "Canvas/Success"));
        EXPECT_EQ(prefs().getInt("Unlocked"), 1);
        resetGameState();
    }
}

// [SECTION] Leaving a level

TEST_F(Hud, EveryResultButtonRestoresTimeClearsTheKillsAndLoadsItsScene) {
    struct Case {
        const char* op;
        int level;
        const char* scene;
        int levelAfter;
    };
    // Next moves the index from 3 to 4, but on level 29, the last, it keeps the index and goes to
    // "MainMenu". Home leads to "MainMenu_B", a different scene.
    const Case cases[] = {
        {"OnTapNext", 3, "Game_Play_B", 4},
        {"OnTapNext", 29, "MainMenu", 29},
        {"OnTapRestart_Success", 3, "Game_Play_B", 3},
        {"OnTapHome", 7, "MainMenu_B", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " on level " + std::to_string(c.level));
        auto ts = start(c.level);
        // Restarting loads a scene of the same name, so only a changed address shows that a load
        // took place. The old pointer is compared and not followed.
        const Scene* before = &ts->scene();
        DamageManager::KilledAnimal = 2;
        // The time scale a won level ends with; unless the button restores it, the next scene
        // would start almost frozen.
        ts->engine.clock.timeScale = 0.001f;
        hud().call(c.op);
        EXPECT_FLOAT_EQ(ts->engine.clock.timeScale, 1.0f);
        EXPECT_EQ(DamageManager::KilledAnimal, 0);
        // Time and kills are restored by the call itself, but the scene changes only in the next
        // frame.
        ts->step();
        EXPECT_NE(&ts->scene(), before);
        EXPECT_EQ(ts->scene().name(), c.scene);
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.levelAfter);
    }
}

TEST_F(Hud, RestartFillsTheLoadingBarWithSoundPausedThenReloads) {
    auto ts = start(3);
    const Scene* before = &ts->scene();
    DamageManager::KilledAnimal = 1;
    hud().Level_Failed();
    hud().OnTapRestart();
    EXPECT_FLOAT_EQ(ts->engine.clock.timeScale, 1.0f);
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    EXPECT_FALSE(shown(*ts, "Canvas/Failed"));
    EXPECT_TRUE(shown(*ts, "Canvas/Loading"));
    // The bar is half full at 4 s, so it is full at 8 s and the reload is due at 8.5 s. The checks
    // at 8.3 s and 8.7 s lie on either side of that.
    ts->run(4);
    EXPECT_TRUE(AudioListener::paused());
    EXPECT_NEAR(ts->get<Image>("Canvas/Loading/Bar").fillAmount, 0.5f, 0.01f);
    ts->run(4.3);
    EXPECT_EQ(&ts->scene(), before) << "the full bar waits half a second";
    ts->run(0.4);
    EXPECT_NE(&ts->scene(), before);
    EXPECT_EQ(ts->scene().name(), "Game_Play_B");
    EXPECT_FALSE(AudioListener::paused());
}

// [SECTION] Shot score and the scope after a kill

TEST_F(Hud, AScoredZoneShowsOnlyItsLabelAndTheFirstHideEndsBoth) {
    auto ts = start(3);
    // Zone 3 is the heart, which is also the position, counted from 0, of Heart among Hit's
    // children. The "old" text must be cleared, as the label object names the zone.
    hud().ShowShotScore(3, "$150");
    EXPECT_TRUE(shown(*ts, "Canvas/Hit/Heart"));
    EXPECT_EQ(ts->get<Text>("Canvas/Hit").text, "");
    EXPECT_EQ(ts->get<Text>("Canvas/Score").text, "$150");
    ts->run(1);
    hud().BodyShotScore();
    EXPECT_TRUE(shown(*ts, "Canvas/Hit/Body"));
    EXPECT_FALSE(ts->object("Canvas/Hit/Heart").activeSelf()) << "one zone named at a time";
    EXPECT_EQ(ts->get<Text>("Canvas/Score").text, "$50");
    // Each shot sets its own hide 2.5 s later. At 2.6 s the first shot's hide has run and takes
    // the body label with it, though that one is only 1.6 s old.
    ts->run(1.6);
    EXPECT_FALSE(shown(*ts, "Canvas/Hit"));
    EXPECT_FALSE(shown(*ts, "Canvas/Score"));
    ts->run(1);  // the second hide is due too

    // The body shot's hide was due at 3.5 s and 3.6 s have passed, so nothing left over can cut
    // this label short.
    hud().BrainShotScore();
    EXPECT_EQ(ts->get<Text>("Canvas/Hit").text, "BRAIN SHOT");
    EXPECT_EQ(ts->get<Text>("Canvas/Score").text, "$200");
    ts->engine.clock.timeScale = 0.5f;  // slow motion stretches the hide
    // At half speed 4.9 s are 2.45 s of game time, just under the 2.5 s of the hide; the next 0.2
    // s take it to 2.55 s.
    ts->run(4.9);
    EXPECT_TRUE(shown(*ts, "Canvas/Score"));
    ts->run(0.2);
    EXPECT_FALSE(shown(*ts, "Canvas/Score"));
}

TEST_F(Hud, TheScopeClosesThreeRealSecondsAfterAKill) {
    auto ts = start(3);
    // A value other than 0, so that the reset to 0 below can be seen.
    ts->get<Slider>("Canvas/Zoom").setValue(2);
    // At this scale the 3.1 s below are only 0.031 s of game time, so a wait counted in game time
    // would not end within the test.
    ts->engine.clock.timeScale = 0.01f;
    hud().startSequence("SliderOff");
    ts->run(2.9);
    EXPECT_TRUE(shown(*ts, "Canvas/Cross0"));
    ts->run(0.2);
    EXPECT_FALSE(shown(*ts, "Canvas/Cross0"));
    EXPECT_FALSE(shown(*ts, "Canvas/Zoom"));
    EXPECT_FLOAT_EQ(ts->get<Slider>("Canvas/Zoom").value(), 0.0f);
    EXPECT_TRUE(ts->object("Canvas/Cross1").activeSelf()) << "only enabled crosshairs are closed";
}

}  // namespace
}  // namespace ws::test
