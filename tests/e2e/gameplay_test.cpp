// The gameplay scene through the real executable: level 0 in each environment, from the objective
// to the success panel, with the progress and the event the win leaves behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/json.h"
#include "support/child_process.h"
#include "support/e2e_game.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

class Gameplay : public E2eGame {
  protected:
    Gameplay() : E2eGame("gameplay") {}
};

TEST_F(Gameplay, WinningLevelZeroShowsSuccessAndStoresEachEnvironmentsProgress) {
    ChildProcess game(
        {WS_EXE, "--headless", "--mute", "--drive", "--seed", "3", "--data-dir", dir_.string()});
    struct Env {
        const char* flag;
        const char* key;
        const char* word;  // the success event is this word and the stored progress, 1
    };
    const Env envs[] = {{"Forest", "Unlocked", "Forest_Levels_Success"},
                        {"Snow", "Unlocked1", "Snow_Levels_Success"},
                        {"Desert", "Unlocked2", "Desert_Levels_Success"}};
    int since = 0;
    for (const Env& e : envs) {
        SCOPED_TRACE(e.flag);
        ask(game, {{"cmd", "static"}, {"class", "GlobalScripts"}, {"field", "CurrLevelIndex"}, {"value", 0}});
        for (const char* f : {"Forest", "Snow", "Desert"})
            ask(game,
                {{"cmd", "static"}, {"class", "Game_Controller_GZ1"}, {"field", f}, {"value", f == e.flag}});
        ask(game, {{"cmd", "load"}, {"scene", "Game_Play_B"}});
        ask(game, {{"cmd", "step"}, {"frames", 2}});

        ask(game, {{"cmd", "tap"}, {"path", "Canvas/ObjectivePanel/Card/OK"}});
        EXPECT_EQ(
            ask(game, {{"cmd", "static"}, {"class", "GlobalScripts"}, {"field", "GameStarted"}})["value"],
            true);
        const Json animals = ask(game, {{"cmd", "find"}, {"tag", "Enemy"}, {"all", true}})["objects"];
        ASSERT_EQ(animals.size(), 2u);  // level 0: two stags

        // Each kill through the animal's own death path; the first body has gone a second later.
        for (int suffix : {0, 2}) {
            ask(game, {{"cmd", "call"},
                       {"path", "Stag"},
                       {"component", "DamageManager"},
                       {"op", "Dead"},
                       {"arg", suffix}});
            ask(game, {{"cmd", "step"}, {"seconds", 1.1}});
        }
        EXPECT_EQ(ask(game, {{"cmd", "get"},
                             {"path", "Canvas/KillPanel/HuntedAnimal"},
                             {"component", "Text"},
                             {"field", "text"}})["value"],
                  "2/2");
        // The banner types for 2.25 s of real time; the progress follows 3 s after the win.
        ask(game, {{"cmd", "step"}, {"seconds", 2.5}});
        const Json panel = ask(game, {{"cmd", "find"}, {"path", "Canvas/SuccessPanel"}})["objects"];
        ASSERT_EQ(panel.size(), 1u);
        EXPECT_TRUE(panel[0]["activeInHierarchy"].get<bool>());
        EXPECT_EQ(ask(game, {{"cmd", "prefs"}, {"key", e.key}})["int"], 1);
        const Json ev = ask(game, {{"cmd", "events"}, {"since", since}});
        since = ev["next"].get<int>();
        ASSERT_EQ(ev["events"].size(), 1u) << ev.dump();
        EXPECT_EQ(ev["events"][0]["name"], std::string(e.word) + "1");
        EXPECT_EQ(ev["events"][0]["params"][e.word], 1);
        // Back to normal time and no kills carried into the next load.
        ask(game, {{"cmd", "tap"}, {"path", "Canvas/SuccessPanel/Card/Restart"}});
        ask(game, {{"cmd", "step"}, {"frames", 1}});
    }
    ask(game, {{"cmd", "quit"}});
    EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace ws::test
