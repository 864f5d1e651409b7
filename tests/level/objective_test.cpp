/*
 * Drives the objective tracker through whole runs on scenes with fifteen levels of four
 * objectives, and checks the kill counter, the level time, the fade between objectives and the
 * banners. start() sets the static level index, builds the scene, steps it and begins the run;
 * Progressed() then moves on by one objective, and advance() also waits until the fade has ended.
 * Many timed checks come in pairs, one shortly before and one shortly after the moment something
 * should change. The tracker is reached through its static instance, so a scene has to be alive
 * whenever tracker() is used.
 */
#include <gtest/gtest.h>

#include "level/ObjectiveHandler.h"
#include "level/TimerF.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/pref_store.h"
#include "state/game_test.h"
#include "support/test_scene.h"

namespace ws::test {
namespace {

// Every level gets the same four objectives, on objects of its own under Things/L<level>:
//   0  `first` ("Kill" or "Secure"): targets T0, T1 (authored) and a copy of the "dog" template
//      at anchor T2, all taken away once passed; it switches E0 on and D0 off
//   1  Secure: brings in S1, taken away once passed; moves the hunter to Spot
//   2  Secure: brings in S2
//   3  Secure: brings in S3 and a copy of "dog" at S3, both taken away once the run ends
class Objectives : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The tag lets dogs() count the copies made from this template; the authored targets have
        // none.
        writeTemplate("dog", "Dog", R"("tag": "Enemy")");
    }
    static std::string level(int l, const std::string& first) {
        // `at` opens the quote and leaves it open: for level 3 it is "@Things/L3/, and a use such
        // as T0" completes the reference.
        const std::string at = "\"@Things/L" + std::to_string(l) + "/";
        return R"({"Name": "Level )" + std::to_string(l) + R"(", "All": [
            {"type": ")" +
               first + R"(", "Use": true, "AsociatedObjectsToEnable": [)" + at + R"(E0"],
             "AsociatedObjectsToDisable": [)" +
               at + R"(D0"], "AsociatedObjects": [
                {"DisableOnNext": true, "AObject": )" +
               at + R"(T0"}, {"DisableOnNext": true, "AObject": )" + at + R"(T1"},
                {"DisableOnNext": true, "AObject": )" +
               at + R"(T2", "Template": "template:dog"}]},
            {"type": "Secure", "SwitchPlayer": true, "PositionRef": "@Spot",
             "AsociatedObjects": [{"DisableOnNext": true, "AObject": )" +
               at + R"(S1"}]},
            {"type": "Secure", "AsociatedObjects": [{"AObject": )" +
               at + R"(S2"}]},
            {"type": "Secure", "AsociatedObjects": [{"DisableOnNext": true, "AObject": )" +
               at + R"(S3"}, {"DisableOnNext": true, "AObject": )" + at +
               R"(S3", "Template": "template:dog"}]}]})";
    }
    static std::string scene(const std::string& first = "Kill") {
        std::string levels, things;
        for (int l = 0; l < 15; ++l) {
            levels += std::string(l ? "," : "") + level(l, first);
            std::string kids;
            // All but D0 start inactive, so an object found active was brought in by the tracker;
            // D0 starts active to show the opposite switch.
            for (const char* n : {"T0", "T1", "T2", "S1", "S2", "S3", "E0"})
                kids += std::string(kids.empty() ? "" : ",") + R"({"name": ")" + n + R"(", "active": false})";
            things += std::string(l ? "," : "") + R"({"name": "L)" + std::to_string(l) +
                      R"(", "children": [)" + kids + R"(, {"name": "D0"}]})";
        }
        auto body = [](const char* name) {
            return R"({"name": ")" + std::string(name) + R"(", "active": false, "children": [
                {"name": "Mesh", "components": [{"type": "MeshRenderer"}]}, {"name": "Arms"}, {"name": "Pose"}]})";
        };
        return R"({"objects": [
            {"name": "Clock", "components": [{"type": "TimerF"}]},
            {"name": "Tracker", "components": [{"type": "ObjectiveHandler", "AllObjectives": [)" +
               levels + R"(],
                "killedEnemies": "@UI/Counter:Text", "lastcheckpointtext": "@UI/Frame/Banner:Text",
                "toFade": "@UI/Fade:Image", "Player": "@Hunter", "players": "@Body0", "players1": "@Body1"}]},
            {"name": "UI", "children": [{"name": "Counter", "components": [{"type": "Text"}]},
                {"name": "Frame", "active": false, "children": [{"name": "Banner", "components": [{"type": "Text"}]}]},
                {"name": "Fade", "active": false, "components": [{"type": "Image", "colour": "#00000000"}]}]},
            {"name": "Hunter"}, {"name": "Spot", "position": [40, 2, -15]},
            )" +
               body("Body0") + "," + body("Body1") + R"(,
            {"name": "Things", "children": [)" +
               things + R"(]}]})";
    }

    // A scene at level `l` whose run has begun, the clock at normal speed.
    std::unique_ptr<TestScene> start(int l, const std::string& first = "Kill") {
        GlobalScripts::CurrLevelIndex = l;
        auto ts = std::make_unique<TestScene>(scene(first), installForGame);
        ts->step();
        // Set after the first step, because the fade follows scaled time and would be held back by
        // a slower clock.
        ts->engine.clock.timeScale = 1;
        tracker().InitObjeiveMech();
        return ts;
    }
    static ObjectiveHandler& tracker() { return *ObjectiveHandler::instance; }
    static bool on(TestScene& ts, int l, const std::string& name) {
        return ts.object("Things/L" + std::to_string(l) + "/" + name).activeSelf();
    }
    static size_t dogs(TestScene& ts) { return ts.scene().findAllWithTag("Enemy").size(); }
    // Moves on and waits out the fade.
    static void advance(TestScene& ts) {
        // The fade takes one second in and one out at normal speed, so 2.5 s leaves half a second
        // to spare.
        tracker().Progressed();
        ts.run(2.5);
    }
};

TEST_F(Objectives, TheLevelTimeComesFromTheTargetsOfTheFirstObjective) {
    struct Case {
        int level;
        const char* first;
        float seconds;
    };
    // The kill cases have the same three targets, so 240, 180 and 120 s come to 80, 60 and 40 s a
    // target, depending on the level. "Secure" and "Rescue" are not kills and give no time.
    for (const Case c :
         {Case{7, "Kill", 180}, Case{3, "Kill", 240}, Case{12, "Kill", 120}, Case{0, "Kill", 240},
          Case{11, "Kill", 120}, Case{4, "Secure", 0}, Case{9, "Rescue", 0}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " " + c.first);
        auto ts = start(c.level, c.first);
        EXPECT_FLOAT_EQ(TimerF::timemanager->time, c.seconds);
        // T0, T1 and the copy at T2 make three: an entry with a template counts once, like an
        // authored one.
        EXPECT_EQ(tracker().TotalEnemies, c.seconds > 0 ? 3 : 0);
        EXPECT_EQ(ts->get<Text>("UI/Counter").text, c.seconds > 0 ? "0/3" : "0/0");
        // The first objective's targets are in, its copy made at the anchor, its switches applied.
        EXPECT_TRUE(on(*ts, c.level, "T0") && on(*ts, c.level, "T1") && on(*ts, c.level, "E0"));
        EXPECT_FALSE(on(*ts, c.level, "D0"));
        EXPECT_EQ(dogs(*ts), 1u);
    }
}

TEST_F(Objectives, AKillCountsOnKillObjectivesAndWhileTargetsAreLeft) {
    struct Case {
        const char* first;
        int enemiesBefore;
        int enemiesAfter, killed;
        const char* counter;
    };
    // A non-kill objective with no targets left ignores the kill; a kill objective counts it even
    // below zero; a non-kill objective still owing targets counts it too.
    for (const Case c : {Case{"Secure", 0, 0, 0, "0/0"}, Case{"Kill", 0, -1, 1, "1/3"},
                         Case{"Kill", 3, 2, 1, "1/3"}, Case{"Secure", 2, 1, 1, "1/0"}}) {
        SCOPED_TRACE(std::string(c.first) + " with " + std::to_string(c.enemiesBefore) + " left");
        auto ts = start(2, c.first);
        // Overwriting Enemies leaves the total as the start set it, 3 for Kill and 0 for Secure,
        // which is why the counter can read "1/0".
        tracker().Enemies = c.enemiesBefore;
        tracker().EnemyKilled();
        EXPECT_EQ(tracker().Enemies, c.enemiesAfter);
        EXPECT_EQ(tracker().KilledEnem, c.killed);
        EXPECT_EQ(ts->get<Text>("UI/Counter").text, c.counter);
        EXPECT_EQ(tracker().Progress, 0) << "no target left does not move the run on by itself";
    }
}

TEST_F(Objectives, TheCounterTotalGrowsWithEachKillObjective) {
    auto ts = start(6);
    for (int k = 0; k < 3; ++k) tracker().EnemyKilled();
    EXPECT_EQ(ts->get<Text>("UI/Counter").text, "3/3");
    tracker().AllObjectives[6].All[2].type = ObjectiveTypes::Kill;  // S2 becomes a target
    advance(*ts);
    EXPECT_EQ(ts->get<Text>("UI/Counter").text, "3/3") << "a place to secure adds no target";
    // Objective 2 now counts as a kill: its one entry raises the total from 3 to 4, while the
    // three earlier kills are kept.
    advance(*ts);
    EXPECT_EQ(tracker().Enemies, 1);
    EXPECT_EQ(ts->get<Text>("UI/Counter").text, "3/4");
    tracker().EnemyKilled();
    EXPECT_EQ(ts->get<Text>("UI/Counter").text, "4/4");
}

TEST_F(Objectives, SelectionPicksTheHunterBody) {
    // Selection 2 names neither body, so both stay inactive with their meshes on.
    for (int selection : {0, 1, 2}) {
        SCOPED_TRACE("Selection " + std::to_string(selection));
        GlobalScripts::CurrLevelIndex = 0;
        // The setting is written after installForGame and before the scene's objects exist; later
        // would miss the tracker's read.
        TestScene ts(scene(), [selection](Engine& e) {
            installForGame(e);
            prefs().setInt("Selection", selection);  // read when the tracker is created
        });
        ts.step();
        for (int b : {0, 1}) {
            const std::string body = "Body" + std::to_string(b);
            const bool chosen = b == selection;
            EXPECT_EQ(ts.object(body).activeSelf(), chosen) << body;
            // The chosen body is active but its mesh is not drawn and Pose is off, leaving Arms;
            // the other body keeps its authored state.
            EXPECT_EQ(ts.get<MeshRenderer>(body + "/Mesh").enabled(), !chosen) << body;
            EXPECT_TRUE(ts.object(body + "/Arms").activeSelf()) << body;
            EXPECT_EQ(ts.object(body + "/Pose").activeSelf(), !chosen) << body;
        }
    }
}

TEST_F(Objectives, TheFadeTakesASecondEachWayAndRearrangesTheSceneInTheDark) {
    auto ts = start(5);
    tracker().Progressed();
    EXPECT_EQ(tracker().Progress, 1);
    EXPECT_TRUE(ts->object("UI/Fade").activeSelf());
    auto alpha = [&] { return ts->get<Image>("UI/Fade").colour.a; };
    ts->run(0.5);
    EXPECT_NEAR(alpha(), 0.5f, 0.05f);
    EXPECT_FALSE(on(*ts, 5, "S1")) << "nothing moves while the screen still shows";
    EXPECT_TRUE(on(*ts, 5, "T0"));
    EXPECT_NEAR(ts->object("Hunter").transform().position().x, 0, 1e-4);
    // 1.02 s in all: just past full dark, where the way out may have begun, hence a bound a little
    // below 1.
    ts->run(0.52);
    // Dark: the passed objective's objects are gone, the next one's in, the hunter moved.
    EXPECT_GT(alpha(), 0.95f);
    EXPECT_TRUE(on(*ts, 5, "S1"));
    EXPECT_FALSE(on(*ts, 5, "T0") || on(*ts, 5, "T1"));
    EXPECT_EQ(dogs(*ts), 0u) << "the copy made for the passed objective is removed";
    EXPECT_NEAR(glm::distance(ts->object("Hunter").transform().position(), vec3(40, 2, -15)), 0, 1e-4);
    ts->run(0.5);
    EXPECT_NEAR(alpha(), 0.5f, 0.05f);
    EXPECT_TRUE(ts->object("UI/Fade").activeSelf());
    ts->run(0.55);
    EXPECT_FALSE(ts->object("UI/Fade").activeSelf());
    EXPECT_FALSE(tracker().fading || tracker().fadeIn || tracker().fadeOut);
    // Scaled time: at half speed the way in takes two seconds.
    tracker().Progressed();
    // 1.5 s at half speed are 0.75 scaled seconds, still before the dark; 2.05 s make 1.025, just
    // after it.
    ts->engine.clock.timeScale = 0.5f;
    ts->run(1.5);
    EXPECT_FALSE(on(*ts, 5, "S2"));
    ts->run(0.55);
    EXPECT_TRUE(on(*ts, 5, "S2"));
    EXPECT_FALSE(on(*ts, 5, "S1"));
}

TEST_F(Objectives, TheLastObjectiveCleansUpWithoutAFade) {
    auto ts = start(3);
    // Three moves lead from objective 0 to 3, the last. The one dog now is the copy made at S3, as
    // the copy of objective 0 went on the first move.
    for (int k = 0; k < 3; ++k) advance(*ts);
    EXPECT_EQ(tracker().Progress, 3);
    EXPECT_TRUE(on(*ts, 3, "S3"));
    EXPECT_EQ(dogs(*ts), 1u);
    EXPECT_FALSE(tracker().finished());
    // With nothing to move on to, Progress becomes 4, the number of objectives, and S3 is switched
    // off within the call instead of in the dark.
    tracker().Progressed();
    EXPECT_EQ(tracker().Progress, 4);
    EXPECT_FALSE(ts->object("UI/Fade").activeSelf());
    EXPECT_FALSE(tracker().fading);
    EXPECT_FALSE(on(*ts, 3, "S3"));
    EXPECT_TRUE(on(*ts, 3, "S2")) << "kept: not flagged to go";
    ts->step();
    EXPECT_EQ(dogs(*ts), 0u);
    EXPECT_TRUE(tracker().finished());
}

TEST_F(Objectives, StepTwoOfTheLastLevelsTakesAnObjectAwayAndElevenAndTwelveMoveOnAgain) {
    struct Case {
        int level;
        const char* gone;  // the entry of objective 0 switched off at step 2
        bool again;        // advances to step 3 on its own, 3 s later
    };
    for (const Case c : {Case{11, "T1", true}, Case{12, "T1", true}, Case{13, "T2", false},
                         Case{14, "T1", false}, Case{10, "", false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        auto ts = start(c.level, "Secure");
        advance(*ts);
        // Objective 0's targets are flagged to go on the move to step 1, so these two are switched
        // on again; otherwise the removal at step 2 could not be seen.
        for (const char* t : {"T1", "T2"})
            ts->object("Things/L" + std::to_string(c.level) + "/" + t).setActive(true);
        // Not advance(): the object has to be gone straight after the call, and the 3 s to the
        // next step are counted from here.
        tracker().Progressed();
        EXPECT_EQ(tracker().Progress, 2);
        for (const char* t : {"T1", "T2"}) EXPECT_EQ(on(*ts, c.level, t), std::string(t) != c.gone) << t;
        ts->run(2.9);
        EXPECT_EQ(tracker().Progress, 2);
        ts->run(0.2);
        EXPECT_EQ(tracker().Progress, c.again ? 3 : 2);
    }
}

TEST_F(Objectives, TheStoryBannersOfLevelsOneAndTwo) {
    struct Case {
        // `step` is the value of Progress that brings the banner up; 4 on level 1 is the end of
        // the run, with all objectives passed.
        int level, step;
        const char* text;
    };
    for (const Case c :
         {Case{1, 3, " Now Shoot Barral to Destroy Tank "}, Case{1, 4, " Go to the Final Check Point. "},
          Case{2, 3, "Congratulations All prisoners are free Now"}}) {
        SCOPED_TRACE(c.text);
        auto ts = start(c.level);
        // Makes step - 1 moves, so the call after the loop is the one under test: for step 3, two
        // here and then the third.
        for (int k = 1; k < c.step; ++k) {
            tracker().Progressed();
            ts->run(9);  // past the fade and any banner of the step
        }
        tracker().Progressed();
        // The text is there at once, but its frame opens 3 s later and closes after 5 s more: off
        // at 2.9, on at 3.1 and 7.9, off at 8.1.
        EXPECT_EQ(ts->get<Text>("UI/Frame/Banner").text, c.text);
        ts->run(2.9);
        EXPECT_FALSE(ts->object("UI/Frame").activeSelf());
        ts->run(0.2);
        EXPECT_TRUE(ts->object("UI/Frame").activeSelf());
        ts->run(4.8);
        EXPECT_TRUE(ts->object("UI/Frame").activeSelf());
        ts->run(0.2);
        EXPECT_FALSE(ts->object("UI/Frame").activeSelf());
    }
    // A short message: shown 0.1 s later, for under three seconds.
    auto ts = start(0);
    tracker().settextontext("Camp reached");
    ts->run(0.15);
    EXPECT_TRUE(ts->object("UI/Frame").activeSelf());
    EXPECT_EQ(ts->get<Text>("UI/Frame/Banner").text, "Camp reached");
    ts->run(2.9);
    EXPECT_FALSE(ts->object("UI/Frame").activeSelf());
}

}  // namespace
}  // namespace ws::test
