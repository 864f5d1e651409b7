/*
 * Starts the real executable in its driven mode, sends it JSON requests one line at a time, and
 * checks the answers, the exit status and what is left on disk. The fixture gives each test an
 * empty data directory; args() builds a command line around it and ask() turns an answer line into
 * Json. The game's state lives in the child process, so requests within a test build on the ones
 * before them. The data directory is all that passes from one child to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "platform/core/json.h"
#include "support/child_process.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

class Driver : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name together keep tests apart that run at the same time.
        // The removal below clears what an earlier process with the same id may have left.
        dir_ = fs::temp_directory_path() / ("ws_e2e_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::vector<std::string> args(std::vector<std::string> extra = {}) {
        // The scene's name stays last among the defaults: BadFirstSceneExitsWithStatusTwo replaces
        // it through a.back(). Extra arguments go after it.
        std::vector<std::string> a = {WS_EXE, "--headless", "--mute",      "--drive", "--seed",
                                      "7",    "--data-dir", dir_.string(), "--scene", "Demo"};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
    static Json ask(ChildProcess& p, const std::string& line) { return Json::parse(p.ask(line)); }
    fs::path dir_;
};

TEST_F(Driver, BadLinesAreAnsweredWithErrorsAndTheGameGoesOn) {
    ChildProcess game(args());
    struct Case {
        const char* line;
        const char* error;
    };
    // Each `error` is a piece of the expected message, not the whole of it, so the wording around
    // it is free to change.
    const Case bad[] = {
        {"this is not json", "not JSON"},
        {R"({"id": 1})", "missing \"cmd\""},
        {R"({"cmd": "fly", "id": 2})", "unknown command \"fly\""},
        {R"({"cmd": "get", "path": "Nowhere", "component": "X", "field": "y"})", "no object at \"Nowhere\""},
        {R"({"cmd": "static", "class": "GlobalScripts", "field": "Nope"})", "no class-wide field \"Nope\""},
        {R"({"cmd": "static", "class": "GlobalScripts", "field": "CurrLevelIndex", "value": "x"})",
         "a whole number"},
        {R"({"cmd": "step", "frames": -3})", "from 0 to"},
        {R"({"cmd": "load", "scene": "Atlantis"})", "unknown scene \"Atlantis\""},
    };
    // One child answers all the cases, so a line that ended the game would also fail the cases
    // after it.
    for (const Case& c : bad) {
        SCOPED_TRACE(c.line);
        Json a = ask(game, c.line);
        EXPECT_FALSE(a["ok"].get<bool>());
        EXPECT_NE(a["error"].get<std::string>().find(c.error), std::string::npos) << a.dump();
    }
    // 60 frames make one second of real time. The reading is the total since the start, so it also
    // shows that the refused step of -3 frames moved no clock. The id comes back as it was sent.
    Json a = ask(game, R"({"cmd": "step", "frames": 60, "id": "s"})");
    EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
    EXPECT_EQ(a["id"], "s");
    EXPECT_NEAR(a["realtime"].get<double>(), 1.0, 1e-3);
    EXPECT_EQ(ask(game, R"({"cmd": "scene"})")["scene"], "Demo");
    EXPECT_EQ(ask(game, R"({"cmd": "quit"})")["ok"], true);
    EXPECT_EQ(game.finish(), 0);
}

TEST_F(Driver, ReadsAndWritesGameWideValuesAndObjects) {
    ChildProcess game(args());
    // Without "value" the request reads the field; with one it writes and answers the new value. 5
    // is what the field holds before anything has set it.
    EXPECT_EQ(ask(game, R"({"cmd": "static", "class": "GlobalScripts", "field": "CurrLevelIndex"})")["value"],
              5);
    EXPECT_EQ(
        ask(game, R"({"cmd": "static", "class": "GlobalScripts", "field": "CurrLevelIndex", "value": 13})")
            ["value"],
        13);
    EXPECT_EQ(ask(game, R"({"cmd": "static", "class": "GlobalScripts", "field": "gameState"})")["value"],
              "GameReady");
    Json found = ask(game, R"({"cmd": "find", "name": "Crate"})");
    // An ASSERT, because the lines below index the first object.
    ASSERT_EQ(found["objects"].size(), 1u) << found.dump();
    EXPECT_EQ(found["objects"][0]["path"], "Props/Crate");
    EXPECT_EQ(found["objects"][0]["activeInHierarchy"], true);
    Json clock = ask(game, R"({"cmd": "clock", "timeScale": 0.5})");
    EXPECT_EQ(clock["timeScale"], 0.5);
    // "seconds" counts real time: 2 s at a scale of 0.5 give 1.0 s of game time.
    Json step = ask(game, R"({"cmd": "step", "seconds": 2})");
    EXPECT_NEAR(step["time"].get<double>(), 1.0, 1e-3) << "game time runs at the time scale";
}

TEST_F(Driver, FingersOnTheScreenMoveWidgets) {
    ChildProcess game(args());
    ask(game, R"({"cmd": "step", "frames": 2})");
    // The middle of a request, spliced into two "get" lines so that the same field is read before
    // and after the drag.
    const std::string slider = R"("path": "Canvas/Panel/Slider", "component": "Slider", "field": "value")";
    EXPECT_EQ(ask(game, R"({"cmd": "get", )" + slider + "}")["value"], 4.0);
    // Drag the handle from where it sits to past the right end of the track.
    EXPECT_TRUE(ask(game, R"({"cmd": "touch", "phase": "down", "x": 204, "y": 197, "finger": 1})")["ok"]);
    // A step after each phase lets the game run between down, move and up, instead of finding all
    // three waiting at once.
    ask(game, R"({"cmd": "step"})");
    ask(game, R"({"cmd": "touch", "phase": "move", "x": 470, "y": 199, "finger": 1})");
    ask(game, R"({"cmd": "step"})");
    ask(game, R"({"cmd": "touch", "phase": "up", "x": 470, "y": 199, "finger": 1})");
    ask(game, R"({"cmd": "step"})");
    // The finger ends past the track, yet the value stops at 10, the slider's upper end.
    EXPECT_EQ(ask(game, R"({"cmd": "get", )" + slider + "}")["value"], 10.0);
    Json tap = ask(game, R"({"cmd": "tap", "path": "Canvas/Panel/Button"})");
    EXPECT_TRUE(tap["ok"]) << tap.dump();
    // A test that taps through a browser asks where the tap would land: the same pixel.
    Json where = ask(game, R"({"cmd": "where", "path": "Canvas/Panel/Button"})");
    EXPECT_EQ(where["x"], tap["x"]) << where.dump();
    EXPECT_EQ(where["y"], tap["y"]) << where.dump();
    EXPECT_FALSE(ask(game, R"({"cmd": "tap", "path": "Props/Crate"})")["ok"]) << "not a widget";
    const std::string shot = (dir_ / "shot.png").string();
    // The path goes into the JSON text unescaped, so it must hold no quote or backslash.
    Json pic = ask(game, R"({"cmd": "screenshot", "file": ")" + shot + R"("})");
    // args() passes no --size, so this is the default width.
    EXPECT_EQ(pic["width"], 1280) << pic.dump();
    EXPECT_TRUE(fs::exists(shot));
}

TEST_F(Driver, SavedProgressSurvivesARestart) {
    {
        ChildProcess game(args());
        // A key never written reads as 0.
        EXPECT_EQ(ask(game, R"({"cmd": "prefs", "key": "Coins"})")["int"], 0);
        EXPECT_EQ(ask(game, R"({"cmd": "prefs", "key": "Coins", "int": 250})")["int"], 250);
        EXPECT_EQ(ask(game, R"({"cmd": "prefs", "key": "GameId", "string": "abc"})")["string"], "abc");
    }  // killed, not asked to quit: every write is already committed
    // The same data directory as the first child, which has ended by now.
    ChildProcess game(args());
    EXPECT_EQ(ask(game, R"({"cmd": "prefs", "key": "Coins"})")["int"], 250);
    EXPECT_EQ(ask(game, R"({"cmd": "prefs", "key": "GameId"})")["string"], "abc");
    // Still 0 for a key nobody wrote, so the 250 above came from the disk and not from a default.
    EXPECT_EQ(ask(game, R"({"cmd": "prefs", "key": "Unlocked"})")["int"], 0);
}

TEST_F(Driver, BadFirstSceneExitsWithStatusTwo) {
    std::vector<std::string> a = args();
    a.back() = "Atlantis";  // the scene asked for
    ChildProcess game(a);
    EXPECT_EQ(game.finish(), 2);
}

// The README's protocol table and the driver list the same commands: the driver names its own
// in the answer to an unknown one.
TEST_F(Driver, TheReadmeTableListsExactlyTheDriversCommands) {
    std::set<std::string> documented;
    std::ifstream readme(std::string(WS_SOURCE_DIR) + "/README.md");
    // Takes the first cell of a table row when it is one lower-case word in backquotes. A command
    // with a digit, dash or underscore in its name would not be collected.
    const std::regex row(R"(^\| `([a-z]+)` \|)");
    for (std::string line; std::getline(readme, line);) {
        std::smatch m;
        if (std::regex_search(line, m, row)) documented.insert(m[1]);
    }
    ChildProcess game(args());
    const std::string error = ask(game, R"({"cmd": "?"})")["error"].get<std::string>();
    ask(game, R"({"cmd": "quit"})");
    game.finish();
    const std::string prefix = "(the commands: ";
    const size_t from = error.find(prefix);
    ASSERT_NE(from, std::string::npos) << error;
    std::set<std::string> known;
    std::string list = error.substr(from + prefix.size());
    list = list.substr(0, list.find(')'));
    // Splits at ", ". For "get, set" the comma is at 3, so "get" goes in and `at` becomes 5; no
    // comma follows, substr stops at the end of the string, and "set" is the last.
    for (size_t at = 0; at < list.size();) {
        const size_t comma = list.find(", ", at);
        known.insert(list.substr(at, comma - at));
        at = comma == std::string::npos ? list.size() : comma + 2;
    }
    // Comparing sets ignores order and repeats, but a name on one side only fails, whichever side
    // it is.
    EXPECT_EQ(documented, known);
}

}  // namespace
}  // namespace ws::test
