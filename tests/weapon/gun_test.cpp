// The rifle: firing cycles, spread, zoom, field of view, crosshair and sway.
#include <gtest/gtest.h>

#include <set>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "weapon/GunHanddle.h"
#include "weapon/RifleControls.h"
#include "weapon_scene.h"

namespace ws::test {
namespace {

using Gunfire = WeaponTest;

// Steps frames until the rifle is in `state` (or a limit of real seconds passes).
bool runUntilState(TestScene& t, Gun& g, int state, double seconds = 5) {
    // The limit is in real seconds, so slow motion can't stretch the wait.
    const double end = t.engine.clock.realtimeSinceStartup + seconds;
    // The state is tested before stepping: a rifle already in it returns at once, with no frame
    // spent.
    while (t.engine.clock.realtimeSinceStartup < end) {
        if (g.gunState == state) return true;
        t.step();
    }
    // The last step may have reached the state just as the time ran out.
    return g.gunState == state;
}

// The shot empties the chamber at once, but the magazine gives up its round later, as bolting
// begins. So Clip stays 30 through the cooldown, then drops to 29, and AmmoIn goes back to 1 by
// the time the rifle is ready.
TEST_F(Gunfire, BoltActionCycle) {
    auto t = range();
    Gun& g = gun(*t);
    t->run(0.3);  // the first shot waits out FireRate from the start
    g.Shoot();
    EXPECT_EQ(g.gunState, Gun::Cooldown);
    EXPECT_EQ(g.AmmoIn, 0);
    t->run(0.7);
    EXPECT_EQ(g.gunState, Gun::Cooldown) << "0.8 s of cooldown";
    g.Shoot();
    EXPECT_EQ(g.Clip, 30) << "no shot while cooling down";
    // About 0.7 s of the 0.8 s cooldown has passed, so 0.2 s more is enough to see it end.
    ASSERT_TRUE(runUntilState(*t, g, Gun::Bolting, 0.2));
    EXPECT_EQ(g.Clip, 29);
    ASSERT_TRUE(runUntilState(*t, g, Gun::Ready));
    EXPECT_EQ(g.AmmoIn, 1);
}

// No frame is stepped after the shot: the next round moves from magazine to chamber within Shoot
// itself, and the rifle stays ready.
TEST_F(Gunfire, SemiAutomaticChambersAtOnce) {
    auto t = range({R"("SemiAuto": true)"});
    Gun& g = gun(*t);
    t->run(0.3);
    g.Shoot();
    EXPECT_EQ(g.gunState, Gun::Ready);
    EXPECT_EQ(g.AmmoIn, 1);
    EXPECT_EQ(g.Clip, 29);
}

// With an empty magazine the chambered round can still be fired, and the shot leads straight to
// ReloadStart with no cooldown between.
TEST_F(Gunfire, LastCartridgeReloadsThenWorksTheBolt) {
    auto t = range({R"("Clip": 0)"});
    Gun& g = gun(*t);
    t->run(0.3);
    g.Shoot();
    EXPECT_EQ(g.gunState, Gun::ReloadStart);
    t->step();
    EXPECT_EQ(g.gunState, Gun::Reloading);
    ASSERT_TRUE(runUntilState(*t, g, Gun::Bolting));
    EXPECT_EQ(g.Clip, 29) << "refilled to 30, one chambered";
    EXPECT_EQ(g.AmmoPack, 90) << "the reserve is infinite by default";
}

// With nothing in reserve the rifle swings between ReloadStart and Ready, one change a frame, and
// doesn't get as far as Reloading.
TEST_F(Gunfire, ReloadWithoutReserveIsRefused) {
    auto t = range({R"("InfinityAmmo": false, "AmmoPack": 0)"});
    Gun& g = gun(*t);
    g.Reload();
    EXPECT_EQ(g.gunState, Gun::ReloadStart);
    EXPECT_EQ(g.Clip, 0) << "the magazine is emptied even so";
    t->step();
    EXPECT_EQ(g.gunState, Gun::Ready);
    t->step();
    EXPECT_EQ(g.gunState, Gun::ReloadStart) << "empty chamber and magazine: back to ReloadStart";
}

// The 30 rounds in the magazine are thrown away, not returned to the reserve. The reload then
// takes all 20 that are left, and chambering one leaves 19.
TEST_F(Gunfire, ReloadWithAFullMagazineEmptiesAndRefills) {
    auto t = range({R"("InfinityAmmo": false, "AmmoPack": 20)"});
    Gun& g = gun(*t);
    g.Reload();
    EXPECT_EQ(g.Clip, 0);
    ASSERT_TRUE(runUntilState(*t, g, Gun::Bolting));
    EXPECT_EQ(g.Clip, 19);
    EXPECT_EQ(g.AmmoPack, 0);
}

TEST_F(Gunfire, HeldFireIsGatedByFireRate) {
    auto t = range({R"("SemiAuto": true, "FireRate": 0.5)"});
    Gun& g = gun(*t);
    GunHanddle& h = t->get<GunHanddle>("Player/FPSCamera/Holder");
    std::vector<double> shots;
    for (int i = 0; i < 120; ++i) {  // two seconds of fire held down
        // A drop in Clip marks a shot. This works because a semi-automatic takes its next round
        // from the magazine in the same call.
        const int before = g.Clip;
        h.Shoot();
        if (g.Clip != before) shots.push_back(t->engine.clock.time);
        t->step();
    }
    // One shot per FireRate, each as soon as the rate allows, never sooner.
    ASSERT_EQ(shots.size(), 4u) << ::testing::PrintToString(shots);
    for (size_t i = 1; i < shots.size(); ++i) {
        // The small allowance is for rounding. A shot can come up to one frame late, since the
        // trigger is tried once a frame.
        EXPECT_GE(shots[i] - shots[i - 1], 0.5 - 1e-5);
        EXPECT_LT(shots[i] - shots[i - 1], 0.5 + 1.0 / 60);
    }
}

// No kick keeps the aim still, a zero FireRate allows a shot in each frame, and 1000 rounds keep a
// reload from interrupting the 40 shots.
TEST_F(Gunfire, SpreadOfOneGivesOnlyZeroOrMinusOne) {
    auto t = range(
        {R"("SemiAuto": true, "FireRate": 0, "Spread": 1, "KickPower": 0, "ClipSize": 1000, "Clip": 1000)"});
    Gun& g = gun(*t);
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) {
        t->step();
        g.Shoot();
        ASSERT_TRUE(g.bullet);
        const vec3 f = g.bullet->transform().forward();
        // Dividing by the forward part gives the slope whatever the vector's length, counted in
        // thousandths: a slope of -0.001 becomes -1.
        const int x = int(std::lround(f.x / f.z * 1000.0f));
        const int y = int(std::lround(f.y / f.z * 1000.0f));
        seen.insert(x);
        seen.insert(y);
    }
    // The sets must match exactly, so both values have to turn up among the 80 samples and a
    // single +1 would fail.
    EXPECT_EQ(seen, (std::set<int>{-1, 0}));
}

// The rifle has three zoom steps (30, 15 and 5 degrees). The first toggle lands on index 1, not 0;
// the third runs past the end, which lowers the scope and sets the index back to 0.
TEST_F(Gunfire, ZoomToggleWrapsToScopeDown) {
    auto t = range();
    Gun& g = gun(*t);
    std::vector<std::pair<bool, int>> steps;
    for (int i = 0; i < 3; ++i) {
        g.ZoomToggle();
        steps.push_back({g.Zooming, g.IndexZoom});
    }
    EXPECT_EQ(steps, (std::vector<std::pair<bool, int>>{{true, 1}, {true, 2}, {false, 0}}));
}

// The view closes a tenth of the remaining gap in a frame: 60 - 30 / 10 = 57, then 57 - 27 / 10 =
// 54.3.
TEST_F(Gunfire, FieldOfViewEasesOneTenthAFrame) {
    auto t = range();
    Gun& g = gun(*t);
    Camera& cam = t->get<Camera>("Player/FPSCamera");
    g.ZoomButton();  // step 0: 30 degrees
    t->step();
    EXPECT_NEAR(cam.fieldOfView, 57.0f, 1e-4f);
    t->step();
    EXPECT_NEAR(cam.fieldOfView, 54.3f, 1e-4f);
    // The sensitivity follows the zoom step's 30 degrees, not the eased 54.3 that the camera shows
    // at this moment.
    EXPECT_NEAR(g.MouseSensitiveZoom, 30 * 0.016f, 1e-6f);
    g.ZoomButton1();
    t->step();
    EXPECT_NEAR(cam.fieldOfView, 54.3f + (60 - 54.3f) / 10, 1e-4f) << "back out over several frames";
}

TEST_F(Gunfire, CrosshairByLevelIndexModThree) {
    for (int level : {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
        // The level is set before the scene is built, and a new scene is built for each level, so
        // no crosshair stays on from the one before.
        GlobalScripts::CurrLevelIndex = level;
        auto t = range();
        gun(*t).ZoomButton();
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(t->object("Canvas/Cross" + std::to_string(k)).activeSelf(), k == level % 3) << level;
        // The crosshair shows and hides within the button calls; no frame is needed.
        gun(*t).ZoomButton1();
        EXPECT_FALSE(t->object("Canvas/Cross" + std::to_string(level % 3)).activeSelf());
    }
}

// Six seconds let the sway settle. At rest the rifle doesn't return to positionTemp but stays
// 0.015 above it.
TEST_F(Gunfire, SwayAtRestLiftsTheRifle) {
    auto t = range();
    Gun& g = gun(*t);
    t->run(6.0);
    const vec3 p = t->object("Player/FPSCamera/Holder/Rifle").transform().localPosition();
    EXPECT_NEAR(p.x, g.positionTemp.x, 1e-4f);
    EXPECT_NEAR(p.y, g.positionTemp.y + 0.015f, 1e-4f);
    EXPECT_NEAR(p.z, g.positionTemp.z, 1e-4f);
}

TEST_F(Gunfire, DesktopKeysDriveTheRifle) {
    auto t = range();
    Gun& g = gun(*t);
    Input& in = gameInput();
    t->run(0.3);
    in.key(Key::E, true);  // scope up
    t->step();
    EXPECT_TRUE(g.Zooming);
    in.key(Key::E, false);
    in.key(Key::Space, true);  // fire held
    t->step();
    EXPECT_EQ(g.gunState, Gun::Cooldown);
    in.key(Key::Space, false);
    // The 0.8 s cooldown and the 0.6 s Bolt clip add up to 1.4 s, so the shot's cycle is over
    // before the reload key goes down.
    t->run(1.5);
    in.key(Key::R, true);  // reload
    t->step();
    EXPECT_TRUE(g.gunState == Gun::ReloadStart || g.gunState == Gun::Reloading) << "the reload has begun";
    EXPECT_EQ(g.Clip, 0);
}

}  // namespace
}  // namespace ws::test

namespace ws::test {
namespace {}  // namespace
}  // namespace ws::test

namespace ws::test {
namespace {

// This one reads the project's own content, not the small "bullet" template that the fixture
// writes. It checks loading alone; nothing is spawned.
TEST_F(Gunfire, BulletAndShellTemplatesLoad) {
    setContentRoot(std::string(WS_SOURCE_DIR) + "/content");
    TestScene t(R"({"objects": []})", installForWeapon);
    for (const char* name : {"weapon/bullet", "weapon/shell"}) EXPECT_NO_THROW(loadTemplate(name)) << name;
}

}  // namespace
}  // namespace ws::test
