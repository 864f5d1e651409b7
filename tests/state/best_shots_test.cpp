// The best-shots list in the real save file: the ten longest clean kills, longest first, read back
// by a second run of the game; a value that cannot be read is kept aside and reported.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/engine.h"
#include "platform/store/register_types.h"
#include "state/BestShots.h"
#include "state/SavedKeys.h"
#include "support/log_capture.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

class BestShotsList : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ws_best_shots_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // A run of the game on the test's data folder.
    std::unique_ptr<Engine> run() {
        auto e = std::make_unique<Engine>();
        installStore(*e, dir_.string());
        return e;
    }
    fs::path dir_;
};

ShotRecord shot(float distance) {
    ShotRecord s;
    s.distance = distance;
    s.zone = "Body";
    s.organ = "Heart";
    s.rifle = "Hunter .243";
    s.coins = 350;
    s.animal = "Stag";
    return s;
}

TEST_F(BestShotsList, KeepsTheTenLongestLongestFirstAcrossRuns) {
    const float distances[] = {120, 40, 310, 75, 75.5f, 18, 260, 95, 400, 33, 150, 12};
    {
        auto e = run();
        for (float d : distances) BestShots::add(shot(d));
    }
    auto e = run();
    const auto list = BestShots::load();
    const float expected[] = {400, 310, 260, 150, 120, 95, 75.5f, 75, 40, 33};
    ASSERT_EQ(list.size(), 10u);
    for (size_t i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(list[i].distance, expected[i]) << i;
    EXPECT_EQ(list[0].organ, "Heart");
    EXPECT_EQ(list[0].coins, 350);
    // A shot shorter than all ten changes nothing; a longer one pushes the shortest out.
    BestShots::add(shot(5));
    BestShots::add(shot(200));
    const auto after = BestShots::load();
    ASSERT_EQ(after.size(), 10u);
    EXPECT_FLOAT_EQ(after[3].distance, 200);
    EXPECT_FLOAT_EQ(after.back().distance, 40);
}

TEST_F(BestShotsList, AnUnreadableValueIsKeptAsideAndReported) {
    auto e = run();
    prefs().setString(SavedKeys::BestShots, "[{\"distance\": 12");
    LogCapture log;
    EXPECT_TRUE(BestShots::load().empty());
    EXPECT_TRUE(log.contains("\"BestShots\" cannot be read")) << log.text();
    EXPECT_EQ(prefs().getString(SavedKeys::BestShotsUnreadable), "[{\"distance\": 12");
    BestShots::add(shot(80));
    ASSERT_EQ(BestShots::load().size(), 1u);
}

}  // namespace
}  // namespace ws::test
