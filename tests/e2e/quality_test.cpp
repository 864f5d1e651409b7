// Quality levels through the real executable drawing the heaviest hunt level offscreen: the level
// a run starts at, --quality, and what each level changes in the frame it draws.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/json.h"
#include "support/child_process.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

class Quality : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ws_e2e_quality_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::vector<std::string> args(std::vector<std::string> extra = {}) {
        std::vector<std::string> a = {WS_EXE,   "--headless", "--mute",     "--drive",
                                      "--seed", "5",          "--data-dir", dir_.string()};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
    Json ask(ChildProcess& p, const Json& request) {
        Json a = Json::parse(p.ask(request.dump()));
        EXPECT_TRUE(a.value("ok", false)) << request.dump() << " -> " << a.dump();
        return a;
    }
    // The hunt of level 12 in the forest, the objective dismissed.
    void startHunt(ChildProcess& game) {
        ask(game,
            {{"cmd", "static"}, {"class", "GlobalScripts"}, {"field", "CurrLevelIndex"}, {"value", 12}});
        ask(game,
            {{"cmd", "static"}, {"class", "Game_Controller_GZ1"}, {"field", "Forest"}, {"value", true}});
        ask(game, {{"cmd", "load"}, {"scene", "Game_Play_B"}});
        ask(game, {{"cmd", "step"}, {"frames", 2}});
        ask(game, {{"cmd", "tap"}, {"path", "Canvas/ObjectivePanel/Card/OK"}});
        ask(game, {{"cmd", "step"}, {"seconds", 1}});
    }
    // Draws a frame and answers its figures.
    Json drawn(ChildProcess& game) {
        ask(game, {{"cmd", "screenshot"}, {"file", (dir_ / "frame.png").string()}});
        return ask(game, {{"cmd", "quality"}});
    }
    fs::path dir_;
};

TEST_F(Quality, EachLevelChangesWhatItNamesOnTheNextFrame) {
    ChildProcess game(args());
    // Mesa's software renderer starts at Medium.
    EXPECT_EQ(ask(game, {{"cmd", "quality"}})["name"], "Medium");
    startHunt(game);
    std::vector<Json> frames;
    for (const char* level : {"Very Low", "Low", "Medium", "High"}) {
        EXPECT_EQ(ask(game, {{"cmd", "quality"}, {"level", level}})["name"], level);
        frames.push_back(drawn(game));
    }
    // Render scale: 0.5, 0.6, 0.7 and 1 of the 1280 pixels.
    const int widths[] = {640, 768, 896, 1280};
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i]["sceneWidth"], widths[i]) << i;
    // More vegetation and draw distance: more triangles, level by level.
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_GT(frames[i]["triangles"].get<int64_t>(), frames[i - 1]["triangles"].get<int64_t>()) << i;
    // Medium's shadow map adds its casters' draws to Low's.
    EXPECT_GT(frames[2]["drawCalls"].get<int>(), frames[1]["drawCalls"].get<int>() + 5);
    // Back to Very Low: the same frame as before.
    ask(game, {{"cmd", "quality"}, {"level", 0}});
    const Json again = drawn(game);
    EXPECT_EQ(again["sceneWidth"], frames[0]["sceneWidth"]);
    EXPECT_NEAR(again["triangles"].get<double>(), frames[0]["triangles"].get<double>(),
                frames[0]["triangles"].get<double>() * 0.1);
}

TEST_F(Quality, CommandLineNamesTheStartingLevel) {
    {
        ChildProcess game(args({"--quality", "very-high"}));
        EXPECT_EQ(ask(game, {{"cmd", "quality"}})["name"], "Very High");
    }
    {
        ChildProcess game(args({"--quality", "1"}));
        EXPECT_EQ(ask(game, {{"cmd", "quality"}})["name"], "Low");
    }
    ChildProcess bad(args({"--quality", "cinematic"}));
    EXPECT_EQ(bad.finish(), 2);
}

}  // namespace
}  // namespace ws::test
