// The autoplay bot plays real levels through the real executable, to their end, and must win them
// in time; the run's last line on standard output tells how the hunt went.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/json.h"
#include "support/child_process.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

struct Sample {
    int level;
    const char* env;
    int seed;
    const char* success;  // the success event of the environment
};

class Autoplay : public ::testing::TestWithParam<Sample> {};

TEST_P(Autoplay, WinsTheLevelWithinItsTimeLimit) {
    const Sample s = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("ws_autoplay_" + std::to_string(::getpid()) + "_" +
                                                      std::to_string(s.level) + s.env);
    fs::remove_all(dir);
    fs::create_directories(dir);
    // No time given: the bot plays until the level is over, and the level's own clock, in game
    // time, decides whether it was quick enough.
    ChildProcess game({WS_EXE, "--headless", "--mute", "--autoplay", "--level", std::to_string(s.level),
                       "--env", s.env, "--seed", std::to_string(s.seed), "--data-dir", dir.string()});
    const Json report = Json::parse(game.readLine());
    EXPECT_EQ(game.finish(), 0);
    EXPECT_EQ(report.value("result", ""), "won") << report.dump();
    EXPECT_EQ(report.value("level", -1), s.level);
    EXPECT_GE(report.value("shots", 0), report.value("kills", 0));
    std::ifstream log(dir / "analytics.jsonl");
    std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find(s.success), std::string::npos) << "events: " << all;
    EXPECT_EQ(all.find("_Fail"), std::string::npos) << "events: " << all;
    if (s.level == 0) {
        // Each scoring shot pays its zone on top of the 200 a kill pays.
        EXPECT_GT(report.value("coins", 0), 200 * report.value("kills", 0)) << report.dump();
    }
    // Levels 13 and 14 are won only through the brain and the heart.
    const char* organ = s.level == 13 ? "Brain" : s.level == 14 ? "Heart" : nullptr;
    if (organ) {
        EXPECT_GE(report["hits"].value(organ, 0), 1) << report.dump();
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Sample, Autoplay,
                         ::testing::Values(Sample{0, "forest", 1, "Forest_Levels_Success"},
                                           Sample{3, "snow", 2, "Snow_Levels_Success"},
                                           Sample{7, "desert", 3, "Desert_Levels_Success"},
                                           Sample{12, "forest", 4, "Forest_Levels_Success"},
                                           Sample{13, "forest", 1, "Forest_Levels_Success"},
                                           Sample{13, "snow", 2, "Snow_Levels_Success"},
                                           Sample{14, "desert", 3, "Desert_Levels_Success"},
                                           Sample{14, "forest", 1, "Forest_Levels_Success"}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) + "_" + info.param.env;
                         });

}  // namespace
}  // namespace ws::test
