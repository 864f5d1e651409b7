// The autoplay bot plays real levels through the real executable and must win them in time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
    // Generous in real seconds: a bullet-camera shot runs in slow motion. The level's own clock,
    // in game time, decides whether the bot was quick enough.
    ChildProcess game({WS_EXE, "--headless", "--mute", "--autoplay", "--level", std::to_string(s.level),
                       "--env", s.env, "--seed", std::to_string(s.seed), "--seconds", "400", "--data-dir",
                       dir.string()});
    EXPECT_EQ(game.finish(), 0);
    std::ifstream log(dir / "analytics.jsonl");
    std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find(s.success), std::string::npos) << "events: " << all;
    EXPECT_EQ(all.find("_Fail"), std::string::npos) << "events: " << all;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Sample, Autoplay,
                         ::testing::Values(Sample{0, "forest", 1, "Forest_Levels_Success"},
                                           Sample{3, "snow", 2, "Snow_Levels_Success"},
                                           Sample{7, "desert", 3, "Desert_Levels_Success"},
                                           Sample{12, "forest", 4, "Forest_Levels_Success"}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) + "_" + info.param.env;
                         });

}  // namespace
}  // namespace ws::test
