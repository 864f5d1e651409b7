// A mission level through the real executable: the mission's own animals on its own spawn points,
// the hunter on its start point, and the win when the kill counter reads full.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/core/json.h"
#include "support/child_process.h"
#include "support/e2e_game.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

class Mission : public E2eGame {
  protected:
    Mission() : E2eGame("mission") {}
    // The kill counter as the player sees it, kills over the number wanted, such as "2/3".
    std::string counter(ChildProcess& p) {
        return ask(p, {{"cmd", "get"},
                       {"path", "Canvas/KillPanel/HuntedAnimal"},
                       {"component", "Text"},
                       {"field", "text"}})["value"];
    }
};

// "Hunt down 2 Pigs, 1 Deer and 1 Boar that are ..." as species and counts, by the names of the
// animal templates.
std::map<std::string, int> namedAnimals(const std::string& objective) {
    // Only words that differ from the template's name need an entry; others, such as "Deer" or
    // "Boar", pass through unchanged. A new plural in an objective has to be added here, or the
    // comparison with the placed animals fails.
    static const std::map<std::string, std::string> kNames = {
        {"Pigs", "Pig"}, {"Elephants", "Elephant"}, {"Hippopotamus", "Hippo"}, {"Rhino", "Rhinoceros"},
        {"Fox", "Fox"},
    };
    std::map<std::string, int> out;
    // Drops the description after the animals, so a number in it is not taken for a count. Without
    // " that are", find gives npos and the whole text is kept.
    const std::string text = objective.substr(0, objective.find(" that are"));
    // "2 Pigs" gives 2 and "Pigs". The iterators refer to `text` and `each` without copying them,
    // so both must be named variables that outlive the loop.
    std::regex each("(\\d+) ([A-Za-z]+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), each); it != std::sregex_iterator(); ++it) {
        std::string name = (*it)[2];
        if (auto n = kNames.find(name); n != kNames.end()) name = n->second;
        // Adds instead of assigning, so a species named twice is summed.
        out[name] += std::stoi((*it)[1]);
    }
    return out;
}

TEST_F(Mission, EveryMissionPlacesTheAnimalsItsObjectiveNames) {
    ChildProcess game(
        {WS_EXE, "--headless", "--mute", "--drive", "--seed", "2", "--data-dir", dir_.string()});
    ask(game, {{"cmd", "prefs"}, {"key", "Tutorial"}, {"int", 1}});
    ask(game, {{"cmd", "static"}, {"class", "Game_Controller_GZ1"}, {"field", "Snow"}, {"value", true}});
    // Levels 15 to 29 are the fifteen missions, as many as the MissionController objects counted
    // in the next test.
    for (int level = 15; level <= 29; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // The level is chosen before the load, and the scene is loaded afresh for each one.
        ask(game,
            {{"cmd", "static"}, {"class", "GlobalScripts"}, {"field", "CurrLevelIndex"}, {"value", level}});
        ask(game, {{"cmd", "load"}, {"scene", "Game_Play_B"}});
        ask(game, {{"cmd", "step"}, {"frames", 2}});
        // What to expect comes from the game's own sentence, so the test keeps no table of
        // missions that could fall behind.
        const std::string objective = ask(game, {{"cmd", "get"},
                                                 {"path", "Canvas/ObjectivePanel"},
                                                 {"component", "TypingText"},
                                                 {"field", "CharText"}})["value"];
        const std::map<std::string, int> named = namedAnimals(objective);
        // An objective that could not be read would give an empty map, which would match a scene
        // with no animals.
        ASSERT_FALSE(named.empty()) << objective;
        std::map<std::string, int> placed;
        int total = 0;
        const Json animals = ask(game, {{"cmd", "find"}, {"tag", "Enemy"}, {"all", true}})["objects"];
        for (const Json& a : animals) {
            ++placed[a["name"].get<std::string>()];
            ++total;
        }
        // Equal maps mean the same species in the same numbers, so an animal too many fails just
        // as a missing one does.
        EXPECT_EQ(placed, named) << objective;
        // For 2 Pigs, 1 Deer and 1 Boar this is "0/4".
        EXPECT_EQ(counter(game), "0/" + std::to_string(total)) << "the counter asks for every animal named";
    }
    ask(game, {{"cmd", "quit"}});
    EXPECT_EQ(game.finish(), 0);
}

TEST_F(Mission, FifteenPlacesItsAnimalsOnItsOwnPointsAndIsWonWhenTheCounterIsFull) {
    ChildProcess game(
        {WS_EXE, "--headless", "--mute", "--drive", "--seed", "5", "--data-dir", dir_.string()});
    ask(game, {{"cmd", "prefs"}, {"key", "Tutorial"}, {"int", 1}});
    ask(game, {{"cmd", "static"}, {"class", "GlobalScripts"}, {"field", "CurrLevelIndex"}, {"value", 15}});
    ask(game, {{"cmd", "static"}, {"class", "Game_Controller_GZ1"}, {"field", "Forest"}, {"value", true}});
    ask(game, {{"cmd", "load"}, {"scene", "Game_Play_B"}});
    ask(game, {{"cmd", "step"}, {"frames", 2}});

    // Only mission 15's object is on.
    const Json missions =
        ask(game, {{"cmd", "find"}, {"component", "MissionController"}, {"all", true}})["objects"];
    ASSERT_EQ(missions.size(), 15u);
    for (const Json& m : missions)
        EXPECT_EQ(m["activeInHierarchy"].get<bool>(), m["name"] == "Mission15") << m["name"];

    // "Hunt down 1 Stag, 1 Bear and 1 Zebra": one of each, each on a spawn point of the mission.
    const Json animals = ask(game, {{"cmd", "find"}, {"tag", "Enemy"}, {"all", true}})["objects"];
    // A multiset, so that a second animal of the same name would show; a set would hide it.
    std::multiset<std::string> names;
    for (const Json& a : animals) names.insert(a["name"].get<std::string>());
    EXPECT_EQ(names, (std::multiset<std::string>{"Bear", "Stag", "Zebra"}));
    // Each placement takes a spawn point of the mission's own list, and none twice.
    auto mission = [&](const char* field) {
        return ask(game, {{"cmd", "get"},
                          {"path", "Missions/Mission15"},
                          {"component", "MissionController"},
                          {"field", field}})["value"];
    };
    const Json points = mission("RandomPostions");
    // More points than animals, so the three taken are a choice from the list and not all of it.
    ASSERT_GT(points.size(), 3u);
    // rfind with position 0 looks only at the start, so this tests for a prefix. An object is
    // written as "@" and its path.
    for (const Json& p : points)
        EXPECT_EQ(p.get<std::string>().rfind("@Missions/Mission15/Site/SpawnPoints/", 0), 0u) << p;
    // The sum counts marks, not points: one point marked twice would add 2 as well. That the
    // points differ is shown by the positions below.
    int taken = 0;
    for (const Json& t : mission("isallocated")) taken += t.get<int>();
    EXPECT_EQ(taken, 3);
    auto position = [&](const std::string& path) {
        return ask(
            game,
            {{"cmd", "get"}, {"path", path}, {"component", "Transform"}, {"field", "position"}})["value"];
    };
    // The animals may have taken a step since they were placed: each stands within a metre of a
    // point of its own.
    std::vector<Json> pointAt;
    // substr(1) drops the "@", which leaves a path that a request can use.
    for (const Json& p : points) pointAt.push_back(position(p.get<std::string>().substr(1)));
    std::set<size_t> standing;
    for (const Json& a : animals) {
        const Json at = position(a["path"]);
        size_t nearest = 0;
        // Holds the squared distance, and starts larger than any distance expected in the level so
        // that the first point replaces it.
        double best = 1e9;
        for (size_t k = 0; k < pointAt.size(); ++k) {
            // Only x and z count, so a difference in height between animal and point does not
            // matter.
            const double dx = at[0].get<double>() - pointAt[k][0].get<double>();
            const double dz = at[2].get<double>() - pointAt[k][2].get<double>();
            if (dx * dx + dz * dz < best) best = dx * dx + dz * dz, nearest = k;
        }
        // The square of one metre is 1, so no root is needed: 0.6 by 0.7 m gives 0.36 + 0.49 =
        // 0.85 and passes.
        EXPECT_LT(best, 1.0) << a["name"] << " stands on no spawn point of the mission: " << at;
        // Two animals nearest to the same point would leave one entry, and the size below would be
        // 2.
        standing.insert(nearest);
    }
    EXPECT_EQ(standing.size(), 3u) << "three animals, three points";
    // The camp is up.
    const Json camp = ask(game, {{"cmd", "find"}, {"path", "Missions/Mission15/Site/Scenery"}})["objects"];
    EXPECT_TRUE(camp[0]["activeInHierarchy"].get<bool>());

    ask(game, {{"cmd", "tap"}, {"path", "Canvas/ObjectivePanel/Card/OK"}});
    ask(game, {{"cmd", "step"}, {"frames", 1}});
    EXPECT_EQ(mission("MainPlayer"), "@Player");
    // Compared as printed text, so every digit has to agree. It is read one frame after OK, before
    // any input has moved the hunter.
    EXPECT_EQ(position("Player").dump(), position("Missions/Mission15/Site/StartPoints/StartPoint0").dump())
        << "the hunter stands on the mission's start point";

    // Two of three: the counter reads 2/3 and the level goes on.
    for (const char* animal : {"Stag", "Bear"}) {
        // Each animal dies through its own component, without a shot, so the result does not hang
        // on aiming. The names differ, so each one alone is enough to find its animal.
        ask(game,
            {{"cmd", "call"}, {"path", animal}, {"component", "DamageManager"}, {"op", "Dead"}, {"arg", 0}});
        ask(game, {{"cmd", "step"}, {"seconds", 1.1}});
    }
    EXPECT_EQ(counter(game), "2/3");
    EXPECT_EQ(ask(game, {{"cmd", "static"}, {"class", "GlobalScripts"}, {"field", "GameStarted"}})["value"],
              true);
    ask(game,
        {{"cmd", "call"}, {"path", "Zebra"}, {"component", "DamageManager"}, {"op", "Dead"}, {"arg", 0}});
    // A single frame this time: the full counter and the timeOver flag are checked right after the
    // last kill, before the success panel is due.
    ask(game, {{"cmd", "step"}, {"frames", 1}});
    EXPECT_EQ(counter(game), "3/3");
    EXPECT_EQ(ask(game, {{"cmd", "static"}, {"class", "GlobalScripts"}, {"field", "timeOver"}})["value"],
              true);
    // The progress is written 3 s after the win, so 3.2 s is just past it.
    ask(game, {{"cmd", "step"}, {"seconds", 3.2}});
    const Json panel = ask(game, {{"cmd", "find"}, {"path", "Canvas/SuccessPanel"}})["objects"];
    EXPECT_TRUE(panel[0]["activeInHierarchy"].get<bool>());
    EXPECT_EQ(ask(game, {{"cmd", "prefs"}, {"key", "Unlocked"}})["int"], 1);
    // No "since", so this is the whole log of the run: the win is its only event. The 1 at the end
    // of the name is the progress stored above.
    const Json ev = ask(game, {{"cmd", "events"}})["events"];
    ASSERT_EQ(ev.size(), 1u) << ev.dump();
    EXPECT_EQ(ev[0]["name"], "Forest_Levels_Success1");
    ask(game, {{"cmd", "quit"}});
    EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace ws::test
