// Numbers and files from outside the game: each bad one is refused with a message that says what
// was expected, and nothing crashes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/json.h"
#include "support/child_process.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

// Bad input goes in two ways: the first test talks to a living child line by line, the others use
// run(), which starts a process for each call and waits for its end. Both keep the game's data in
// dir_/data, beside the input file and the copied content.
class HostileInput : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ws_hostile_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the executable to its end with `input` on its standard input; returns its exit status
    // and everything it wrote.
    int run(const std::string& args, std::string& output, const std::string& env = "",
            const std::string& input = "") {
        // Written anew for each call, so an empty `input` gives the child an end of file at once.
        // The temporary stream closes at the end of its statement, before the shell opens the
        // file.
        const fs::path in = dir_ / "input.txt";
        std::ofstream(in) << input;
        // The shell splits this line, so `args` may hold several options, while the paths must be
        // free of spaces. `env` is a NAME=value prefix that holds for this one command. Errors
        // join the normal output, so a message is found on either stream.
        const std::string cmd = env + " " + WS_EXE + " --headless --mute --data-dir " +
                                (dir_ / "data").string() + " " + args + " <" + in.string() + " 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        output.clear();
        char buf[4096];
        // Reads until the child closes its output; only then does pclose collect the status.
        // Closing earlier could cut the child off in the middle of its writing.
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) output.append(buf, n);
        const int status = ::pclose(p);
        // A death by signal gives -1, or 128 plus the signal's number when the shell reports it.
        // Neither can pass for the 0 or 2 the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A copy of the game's content whose ground asks for more spawn points than fit.
    std::string crowdedContent() {
        // A real copy and not links, since the ground file is rewritten below and the source tree
        // must stay as it is.
        const fs::path content = dir_ / "content";
        fs::copy(WS_SOURCE_DIR "/content", content, fs::copy_options::recursive);
        Json ground = readJsonFile((content / "ground/ground.json").string());
        ground["spawns"]["count"] = 200;
        std::ofstream((content / "ground/ground.json").string()) << ground.dump();
        return content.string();
    }
    fs::path dir_;
};

TEST_F(HostileInput, DriverRefusesNumbersOutsideTheirRangeAndGoesOn) {
    ChildProcess game({WS_EXE, "--headless", "--mute", "--drive", "--data-dir", (dir_ / "data").string(),
                       "--scene", "Demo"});
    std::string deep;
    // Only opening brackets: the expected answer is about the depth, so the limit has to speak
    // before the missing ends do.
    for (int i = 0; i < 100000; ++i) deep += '[';
    struct Case {
        std::string line;
        const char* error;
    };
    // Several values sit just past a limit or would look harmless if cut to 32 bits: 4294967296
    // would become 0 and 4294967301 would become 5, the value CurrLevelIndex already has. 1e308
    // still fits a double and is refused by the range; 1e999 does not fit at all.
    const Case cases[] = {
        {R"({"cmd": "clock", "timeScale": 1e308})", "\"timeScale\" must be a number from 0 to 100"},
        {R"({"cmd": "clock", "timeScale": -0.5})", "from 0 to 100"},
        {R"({"cmd": "prefs", "key": "Coins", "int": 2147483648})", "from -2147483648 to 2147483647"},
        {R"({"cmd": "prefs", "key": "Coins", "int": -2147483649})", "from -2147483648 to 2147483647"},
        {R"({"cmd": "prefs", "key": "Coins", "int": 18446744073709551615})",
         "from -2147483648 to 2147483647"},
        {R"({"cmd": "step", "seconds": 1e308})", "\"seconds\" must be a number from 0 to"},
        {R"({"cmd": "step", "frames": 99999999999})", "from 0 to 10000000"},
        {R"({"cmd": "load", "position": 4294967296})", "from 0 to 2147483647"},
        {R"({"cmd": "touch", "phase": "down", "x": 1e300, "y": 0})", "\"x\" must be a number from"},
        {R"({"cmd": "touch", "phase": "down", "x": 0, "y": 0, "finger": 4294967296})", "from 0 to 9"},
        {R"({"cmd": "static", "class": "GlobalScripts", "field": "CurrLevelIndex", "value": 4294967301})",
         "from -2147483648 to 2147483647"},
        {R"({"cmd": "clock", "timeScale": 1e999})", "numbers a double can hold"},
        {deep, "nested at most 64 deep"},
    };
    for (const Case& c : cases) {
        // Cut short, or the bracket case would print 100000 characters.
        SCOPED_TRACE(c.line.substr(0, 100));
        const Json a = Json::parse(game.ask(c.line));
        EXPECT_EQ(a["ok"], false) << a.dump();
        EXPECT_NE(a["error"].get<std::string>().find(c.error), std::string::npos) << a.dump();
    }
    // Nothing of it was taken.
    const Json clock = Json::parse(game.ask(R"({"cmd": "clock"})"));
    EXPECT_EQ(clock["timeScale"], 1.0) << clock.dump();
    EXPECT_EQ(Json::parse(game.ask(R"({"cmd": "prefs", "key": "Coins"})"))["int"], 0);
    EXPECT_EQ(Json::parse(game.ask(
                  R"({"cmd": "static", "class": "GlobalScripts", "field": "CurrLevelIndex"})"))["value"],
              5);
    // The upper limit itself is accepted; one more was refused above.
    EXPECT_EQ(Json::parse(game.ask(R"({"cmd": "prefs", "key": "Coins", "int": 2147483647})"))["int"],
              2147483647);
    EXPECT_EQ(Json::parse(game.ask(R"({"cmd": "quit"})"))["ok"], true);
    EXPECT_EQ(game.finish(), 0);
}

TEST_F(HostileInput, CommandLineRefusesNumbersOutsideTheirRange) {
    struct Case {
        const char* args;
        const char* error;
    };
    // nan needs its own case because it compares false with both ends of a range. 1e20 is beyond a
    // 64-bit integer, and "1280x720x3" starts as a good size but has text left over.
    const Case cases[] = {
        {"--seconds nan", "from 0 to 1000000, got nan"},
        {"--seconds 1e308", "from 0 to 1000000, got 1e308"},
        {"--seconds 1e20", "from 0 to 1000000"},
        {"--seconds -1", "from 0 to 1000000"},
        {"--size 1280x720x3", "expected WxH from 16x16 to 16384x16384"},
        {"--size 99999999999x720", "expected WxH from 16x16 to 16384x16384"},
        {"--size 8x8", "expected WxH from 16x16 to 16384x16384"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        std::string out;
        // A refused argument ends the process with status 2, so each case needs a run of its own.
        EXPECT_EQ(run(c.args, out), 2) << out;
        EXPECT_NE(out.find(c.error), std::string::npos) << out;
    }
    std::string out;
    // The same two options with values in range end normally, so the refusals above are about the
    // numbers.
    EXPECT_EQ(run("--scene Demo --seconds 0.5 --size 320x240", out), 0) << out;
}

// A ground generator that cannot meet its file once ended the game at start while the driver
// reported the same fault cleanly; both now name the file.
TEST_F(HostileInput, AGeneratorFaultNamesItsFileAtStartAndThroughTheDriver) {
    const std::string env = "WILDSCOPE_CONTENT=" + crowdedContent();
    std::string out;
    EXPECT_EQ(run("--level 0 --frames 2", out, env), 2) << out;
    EXPECT_NE(out.find("ground/ground.json"), std::string::npos) << out;
    EXPECT_NE(out.find("only 112 of 200 animal spawn points fit"), std::string::npos) << out;

    // The load fails, then the second line asks which scene is up. No quit follows: the end of the
    // input ends the driver with status 0.
    const std::string lines = R"({"cmd": "load", "scene": "Game_Play_B"})"
                              "\n"
                              R"({"cmd": "scene"})"
                              "\n";
    EXPECT_EQ(run("--drive --scene Demo", out, env, lines), 0) << out;
    EXPECT_NE(out.find("ground/ground.json"), std::string::npos) << out;
    // Demo is still the scene after the failed load. The text is matched as compact JSON, with no
    // space after the colon.
    EXPECT_NE(out.find(R"("scene":"Demo")"), std::string::npos) << out;
}

}  // namespace
}  // namespace ws::test
