// The game's ten rifles as the shop sells them: each template builds with the real model, fires
// through its own magazine, works its action, reloads, and sits on the rifle layer.
#include <gtest/gtest.h>

#include "platform/kit/as_bullet.h"
#include "platform/scene/template.h"
#include "weapon/GunHanddle.h"
#include "weapon_scene.h"

namespace ws::test {
namespace {

// The rifles read the project's own content.
class RifleTemplates : public WeaponTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        WeaponTest::SetUp();
        setContentRoot(content_->previousRoot());
        AssetLibrary::global().clearCache();
    }
    std::unique_ptr<TestScene> rangeWith(int n) {
        Range r;
        r.rifle = R"({"template": "weapon/rifle)" + std::to_string(n) +
                  R"(", "name": "Rifle", "position": [0.2, -0.2, 0.5]})";
        auto t = std::make_unique<TestScene>(rangeScene(r), installForWeapon);
        t->step();
        return t;
    }
};

// Fires until the magazine runs dry, counting the bullets; then the rifle reloads by itself.
TEST_P(RifleTemplates, EmptiesItsMagazineThenReloads) {
    auto t = rangeWith(GetParam());
    Gun& g = gun(*t);
    // A bolt-action fires the magazine and the chambered round; a semi-automatic asks for the reload
    // as its magazine runs dry and keeps the round it chambered.
    const int rounds = g.SemiAuto ? g.ClipSize : g.ClipSize + 1;
    EXPECT_TRUE(g.Bullets && g.Shell && g.ShellSpawn && g.SoundGunFire && g.firstGun && g.fireGlow);
    EXPECT_EQ(g.object().layer, 8);
    EXPECT_EQ(t->object("Player/FPSCamera/Holder/Rifle/Scope").layer, 8)
        << "the model's parts share the rifle's layer";
    EXPECT_TRUE(g.simpleAim && g.followCam && g.time) << "the holder hands over the scene's parts";

    int shots = 0;
    Ref<SceneObject> last;
    const double end = t->engine.clock.realtimeSinceStartup + 40;
    while (t->engine.clock.realtimeSinceStartup < end && g.gunState != Gun::Reloading) {
        g.Shoot();
        if (g.bullet.get() != last.get()) {
            ++shots;
            last = g.bullet;
        }
        t->step();
    }
    EXPECT_EQ(shots, rounds);
    ASSERT_EQ(g.gunState, Gun::Reloading);
    // The reload fills the magazine; a bolt-action's bolt then chambers a round from it.
    const double until = t->engine.clock.realtimeSinceStartup + 5;
    while (t->engine.clock.realtimeSinceStartup < until && !(g.gunState == Gun::Ready && g.AmmoIn == 1))
        t->step();
    EXPECT_EQ(g.AmmoIn, 1);
    EXPECT_EQ(g.Clip, g.SemiAuto ? g.ClipSize : g.ClipSize - 1);
    if (!g.InfinityAmmo) {
        EXPECT_GE(g.AmmoPack, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rifle, RifleTemplates, ::testing::Range(0, 10));

}  // namespace
}  // namespace ws::test
