// The campaign through the real executable: New Game opens level 0 of "Game_Play_GZ1", which is
// played from its first objective (the guard dogs) through the camp's gate to the final check
// point and the success panel; Continue then opens level 1.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/core/json.h"
#include "support/child_process.h"
#include "support/e2e_game.h"

namespace ws::test {
namespace {

class Campaign : public DrivenGame {
  protected:
    Campaign() : DrivenGame("campaign") {}
    Json tracker(const char* field) { return get("Campaign/Tracker", "ObjectiveHandler", field); }
    bool active(const std::string& path) {
        const Json found = ask({{"cmd", "find"}, {"path", path}})["objects"];
        return !found.empty() && found[0]["activeInHierarchy"].get<bool>();
    }
    void step(double seconds) { ask({{"cmd", "step"}, {"seconds", seconds}}); }
    void tap(const std::string& path) {
        ask({{"cmd", "tap"}, {"path", path}});
        ask({{"cmd", "step"}, {"frames", 2}});
    }
    // Steps until the scene is `name` (scenes are prepared on a worker thread, in real time).
    void stepUntilScene(const std::string& name) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (ask({{"cmd", "scene"}})["scene"] != name && std::chrono::steady_clock::now() < end)
            ask({{"cmd", "step"}, {"frames", 10}});
        ASSERT_EQ(ask({{"cmd", "scene"}})["scene"], name);
        ask({{"cmd", "step"}, {"frames", 3}});
    }
    // The guard dogs alive in the scene.
    Json dogs() {
        Json out = Json::array();
        const Json found = ask({{"cmd", "find"}, {"name", "GuardDog"}, {"all", true}})["objects"];
        for (const Json& o : found)
            if (o["activeInHierarchy"].get<bool>()) out.push_back(o);
        return out;
    }
    // Puts the hunter on a mark of the camp, as if he had walked there.
    void walkTo(const std::string& mark) {
        Json at = get("Campaign/Marks/" + mark, "Transform", "position");
        at[1] = at[1].get<float>() + 0.1f;
        ask({{"cmd", "set"},
             {"path", "Player"},
             {"component", "Transform"},
             {"field", "position"},
             {"value", at}});
    }
};

TEST_F(Campaign, NewGamePlaysLevelZeroToTheSuccessPanelAndContinueOpensLevelOne) {
    ask({{"cmd", "prefs"}, {"key", "Tutorial"}, {"int", 1}});
    ask({{"cmd", "prefs"}, {"key", "CurrentMission"}, {"int", 6}});
    // The forest, as the environment cards leave it; New Game keeps the one chosen last.
    ask({{"cmd", "static"}, {"class", "Game_Controller_GZ1"}, {"field", "Forest"}, {"value", true}});
    ask({{"cmd", "load"}, {"scene", "MainMenu"}});
    tap("Canvas/MainMenuPanel/NewGame");
    EXPECT_EQ(ask({{"cmd", "prefs"}, {"key", "CurrentMission"}})["int"], 0);
    stepUntilScene("Game_Play_GZ1");
    EXPECT_EQ(tracker("currentLevel"), 0);

    // The first objective: the two dogs on the track, 80 s each on the clock.
    const std::string story = get("Canvas/ObjectivePanel", "TypingText", "CharText");
    EXPECT_NE(story.find("2 guard dogs"), std::string::npos) << story;
    step(6);
    tap("Canvas/ObjectivePanel/Card/OK");
    EXPECT_NEAR(get("GameManager", "TimerF", "time").get<float>(), 160, 1);
    EXPECT_EQ(tracker("Progress"), 0);
    ASSERT_EQ(dogs().size(), 2u);
    EXPECT_EQ(get("Canvas/KillPanel/HuntedAnimal", "Text", "text"), "0/2");
    EXPECT_FALSE(active("Campaign/Marks/Gate"));

    // Each dog dropped by a bullet's damage; the second finishes the objective and the fade runs.
    for (int k = 0; k < 2; ++k) {
        ask({{"cmd", "call"},
             {"path", dogs()[0]["path"]},
             {"component", "DamageCharacter"},
             {"op", "ApplyDamage"},
             {"arg", 20.0}});
        step(0.05);
    }
    EXPECT_EQ(get("Canvas/KillPanel/HuntedAnimal", "Text", "text"), "2/2");
    EXPECT_EQ(tracker("Progress"), 1);
    EXPECT_TRUE(active("CampaignCanvas/Fade"));
    EXPECT_FALSE(active("Campaign/Marks/Gate")) << "the gate comes in once the screen is dark";
    step(1.1);
    EXPECT_TRUE(active("Campaign/Marks/Gate"));
    step(1.2);
    EXPECT_FALSE(active("CampaignCanvas/Fade"));

    // The camp's gate, then the final check point: the level is won.
    step(3);
    EXPECT_EQ(tracker("Progress"), 1) << "only the hunter at the gate secures it";
    walkTo("Gate");
    step(0.5);
    EXPECT_EQ(tracker("Progress"), 2);
    step(2.5);
    walkTo("FinalCheckPoint");
    step(0.5);
    EXPECT_EQ(tracker("Progress"), 3);
    EXPECT_FALSE(active("CampaignCanvas/Fade")) << "the last objective fades nothing in";
    step(10);
    EXPECT_TRUE(active("Canvas/SuccessPanel"));
    EXPECT_FALSE(active("Canvas/FailedPanel"));
    EXPECT_EQ(ask({{"cmd", "prefs"}, {"key", "CurrentMission"}})["int"], 1);
    EXPECT_EQ(ask({{"cmd", "prefs"}, {"key", "Unlocked"}})["int"], 1)
        << "the forest's progress, as for a hunt";
    EXPECT_EQ(ask({{"cmd", "prefs"}, {"key", "Coins"}})["int"], 400) << "two kills";

    // Home, then Continue: level 1 of the campaign.
    tap("Canvas/SuccessPanel/Card/Home");
    stepUntilScene("MainMenu_B");
    tap("Canvas/MainMenuPanel/Continue");
    stepUntilScene("Game_Play_GZ1");
    EXPECT_EQ(tracker("currentLevel"), 1);
    const std::string next = get("Canvas/ObjectivePanel", "TypingText", "CharText");
    EXPECT_NE(next.find("fuel barrel"), std::string::npos) << next;
    EXPECT_EQ(dogs().size(), 2u);
}

// The bot through the real executable on the level with every kind of objective: it shoots the dogs
// on the track, walks to the gate, shoots the camp's dogs and the fuel barrel, walks to the cage,
// frees the prisoners with their button and walks to the final check point, all in the level's time.
TEST(CampaignBot, PlaysLevelTenThroughEveryKindOfObjectiveToTheWin) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ws_campaign_bot_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ChildProcess game({WS_EXE, "--headless", "--mute", "--autoplay", "--campaign", "--level", "10", "--seed",
                       "2", "--data-dir", dir.string()});
    const Json report = Json::parse(game.readLine());
    EXPECT_EQ(game.finish(), 0);
    EXPECT_EQ(report.value("result", ""), "won") << report.dump();
    EXPECT_EQ(report.value("kills", 0), 7) << "four dogs on the track, two in the camp, the barrel";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ws::test
