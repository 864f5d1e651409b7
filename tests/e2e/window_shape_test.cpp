// A headless run in a window shape of its own (a phone held upright): what is laid out and
// projected before the one frame a picture draws works in the size the run was given.
#include <gtest/gtest.h>

#include <array>

#include "support/e2e_game.h"

namespace ws::test {
namespace {

using Rect = std::array<double, 4>;  // left, top, width, height in pixels

class PortraitRun : public DrivenGame {
  protected:
    PortraitRun() : DrivenGame("portrait", {"--size", "720x1280"}) {}
};

TEST_F(PortraitRun, LaysOutTheCanvasAndProjectsTheShowroomsLabelsForItsOwnSize) {
    ask({{"cmd", "load"}, {"scene", "Showroom"}});
    frames(5);
    EXPECT_EQ(ask({{"cmd", "where"}, {"path", "Canvas"}})["rect"].get<Rect>(), (Rect{0, 0, 720, 1280}));
    // The deer stands left of the middle of the first row, under the view's centre line: upright,
    // its label sits a third of the way across (a landscape projection put it at 571 of 720).
    const double x = ask({{"cmd", "where"}, {"path", "Canvas/Deer Label"}})["x"].get<double>();
    EXPECT_GT(x, 150);
    EXPECT_LT(x, 330);
}

}  // namespace
}  // namespace ws::test
