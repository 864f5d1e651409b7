// A shot from the rifle to the animal: the aiming ray, the strike handler's score, the bullet
// camera with its slow motion, and the time scales that the rest of the game sets.
#include <gtest/gtest.h>

#include "animals/DamageManager.h"
#include "hud/GamePlay_UI_Handler_B.h"
#include "platform/kit/as_bullet.h"
#include "platform/kit/as_bullet_hiter.h"
#include "platform/kit/fps_controller.h"
#include "platform/physics/colliders.h"
#include "platform/render/camera.h"
#include "platform/store/pref_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "weapon/TimeManagerB.h"
#include "weapon/camRAy.h"
#include "weapon_scene.h"

namespace ws::test {

using Shot = WeaponTest;

namespace {
// Waits for the rifle to be able to fire, then fires.
void fireWhenReady(TestScene& t, Gun& g) {
    // Waits at most 600 frames, ten seconds at the default rate. If the rifle still isn't ready
    // the shot is tried anyway, and the caller's own checks then fail.
    for (int i = 0;
         i < 600 && !(g.gunState == Ready && g.AmmoIn > 0 && t.engine.clock.time > g.timefire + g.FireRate);
         ++i)
        t.step();
    g.Shoot();
}
}  // namespace

struct ZoneCase {
    const char* tag;
    // Picks the child of hitText that must light up: label 2 means L2.
    int label;
    const char* score;
    int coins;
};

// Each zone gets its own scene and one bullet, and the strike must agree in four places: the hit
// text, its label, the score text and the stored coins.
TEST_F(Shot, StrikeScoresOncePerBulletWithTheZonesLabelTextAndCoins) {
    for (ZoneCase z : {ZoneCase{"Head", 1, "$100", 100}, ZoneCase{"Brain", 2, "$200", 200},
                       ZoneCase{"Heart", 3, "$150", 150}, ZoneCase{"Lungs", 4, "$150", 150},
                       ZoneCase{"Body", 0, "$50", 50}}) {
        Range r;
        r.side = 0;
        r.zoneTag = z.tag;
        r.zoneType = "Hit_Normal";  // no kill, so the bullet camera stays out of it
        auto t = range(r);
        // Coins are added to a stored total that outlives the scene, so it goes back to zero for
        // each zone.
        prefs().setInt("Coins", 0);
        Gun& g = gun(*t);
        fireWhenReady(*t, g);
        t->run(1.0);  // no kill, so no bullet camera: the shot flies at normal speed
        EXPECT_TRUE(t->object("HUD/hitText").activeSelf()) << z.tag;
        EXPECT_TRUE(t->object("HUD/hitText/L" + std::to_string(z.label)).activeSelf()) << z.tag;
        EXPECT_EQ(t->get<Text>("HUD/ScoreText").text, z.score);
        EXPECT_EQ(prefs().getInt("Coins"), z.coins);
        EXPECT_TRUE(bulletRayHit::Bullet_hitted);
        // The flag is static and survives the scene; left set, it would let the next zone pass
        // without a hit.
        bulletRayHit::Bullet_hitted = false;
    }
}

// Both zones are tagged Head and worth 100, so a second score would show as 200 coins.
TEST_F(Shot, ASecondStrikeOfTheSameBulletScoresNothing) {
    Range r;
    r.side = 0;
    r.zoneType = "Hit_Normal";
    auto t = range(r);
    prefs().setInt("Coins", 0);
    // A bullet that goes on through: its second zone is 5 m behind the first.
    SceneObject& second = t->scene().createObject("Second");
    // At the camera's height and straight ahead, so the bullet meets it after the first zone at 50
    // m.
    second.transform().setPosition({0, 1.6f, 55});
    second.tag = "Head";
    second.addComponent<BoxCollider>();
    second.addComponent<AS_BulletHiter>();
    Gun& g = gun(*t);
    fireWhenReady(*t, g);
    // Must come after the shot, which creates the bullet, and before any frame moves it. Otherwise
    // the first strike would remove the bullet and the second zone would go untested.
    g.bullet->getComponent<AS_Bullet>()->DestroyWhenHit = false;
    t->run(1.0);
    // Two hits prove that the bullet did reach the second zone; without this check a miss would
    // also give 100 coins.
    EXPECT_EQ(g.bullet->getComponent<AS_Bullet>()->hitCount(), 2);
    EXPECT_EQ(prefs().getInt("Coins"), 100);
}

// The zone's centre is 153.6 m ahead and its near face 153.1 m, so simply cutting off the fraction
// would give 153, not the expected 154.
TEST_F(Shot, AimingRayShowsDistanceInWholeMetres) {
    Range r;
    r.side = 0;
    r.distance = 153.6f;
    auto t = range(r);
    camRAy& ray = t->get<camRAy>("Player/FPSCamera");
    // The range scene has no texts for these two fields, so they are made and wired here before
    // the next frame fills them.
    Text& dist = t->scene().createObject("Distance").addComponent<Text>();
    Text& zone = t->scene().createObject("ZoneName").addComponent<Text>();
    ray.showDistance = &dist;
    ray.BodyDetectiontext = &zone;
    t->step();
    EXPECT_EQ(dist.text, "154M");
    EXPECT_EQ(zone.text, "HEAD");
    EXPECT_EQ(t->get<Image>("Canvas/Aim").colour, colours::green);
    EXPECT_TRUE(follow::followChk);
    // Turning to a rock leaves the follow flag set; the red mark tells the zone is gone.
    SceneObject& rock = t->scene().createObject("Rock");
    // The rock stands to the right at camera height, where a turn of 90 degrees points the view.
    rock.transform().setPosition({20, 1.6f, 0});
    rock.addComponent<BoxCollider>();
    t->object("Player").transform().setLocalEulerAngles({0, 90, 0});
    // The controller holds a yaw of its own. It gets the same 90 degrees as the transform, so that
    // the two agree on where the hunter looks.
    t->get<FPSController>("Player").rotationX = 90;
    t->step(2);
    EXPECT_EQ(t->get<Image>("Canvas/Aim").colour, colours::red);
    EXPECT_TRUE(follow::followChk);
}

// The level needs two kills. With none made, this shot can't finish it and time runs on as normal;
// with one made, a hit would finish it, so the bullet camera takes over as soon as the shot is
// fired.
TEST_F(Shot, BulletCameraOnlyWhenOneKillRemains) {
    for (int killed : {0, 1}) {
        Range r;
        r.side = 0;
        r.distance = 150;
        auto t = range(r);
        DamageManager::KilledAnimal = killed;  // the level needs 2
        Gun& g = gun(*t);
        Camera& main = t->get<Camera>("Player/FPSCamera");
        Camera& followCam = t->get<Camera>("Player/FPSCamera/FollowCam");
        t->run(0.3);
        g.Shoot();
        AS_Bullet* flight = g.bullet->getComponent<AS_Bullet>();
        if (killed == 0) {
            EXPECT_FALSE(main.enabled() == false) << "two kills needed: no bullet camera";
            EXPECT_FLOAT_EQ(t->engine.clock.timeScale, 1.0f);
            // One frame lasts about 0.017 s, longer than the 0.01 s delay, so a single step is
            // enough.
            t->step();
            EXPECT_TRUE(flight->enabled()) << "released 0.01 s later";
        } else {
            EXPECT_FALSE(main.enabled());
            EXPECT_TRUE(followCam.enabled());
            EXPECT_FLOAT_EQ(t->engine.clock.timeScale, 0.01f);
            // The physics step shrinks with the time scale, 0.01 * 0.02 = 0.0002 s of game time,
            // which still makes 50 steps in a real second.
            EXPECT_FLOAT_EQ(t->engine.clock.fixedDeltaTime, 0.01f * 0.02f);
            EXPECT_FALSE(flight->enabled()) << "the release sequence fires it";
        }
    }
}

TEST_F(Shot, BulletCameraStepsThenResetsToNormalTime) {
    Range r;
    r.side = 0;
    r.distance = 150;
    auto t = range(r);
    DamageManager::KilledAnimal = 1;
    Gun& g = gun(*t);
    TimeManagerB& tm = t->get<TimeManagerB>("Time");
    t->run(0.3);
    g.Shoot();
    // Starts with the factor set by the shot itself; the loop then adds a value when it changes,
    // so the list holds the stages and not the frames.
    std::vector<float> asked{tm.slowDownFactor};
    float stepBeforeReset = 0;
    // Ends when the bullet is gone. The cap of 18000 frames, 300 real seconds, is there because
    // slow motion makes the flight long.
    for (int i = 0; i < 60 * 300 && g.bullet; ++i) {
        // Read before stepping, because the frame that removes the bullet also resets the time
        // scale; this keeps the physics step from just before the reset.
        stepBeforeReset = t->engine.clock.fixedDeltaTime;
        t->step();
        if (tm.slowDownFactor != asked.back()) asked.push_back(tm.slowDownFactor);
    }
    ASSERT_FALSE(g.bullet) << "the bullet struck and went";
    ASSERT_GE(asked.size(), 3u);
    // Later changes may follow, so the first three stages alone are compared.
    EXPECT_EQ(std::vector<float>(asked.begin(), asked.begin() + 3),
              (std::vector<float>{0.01f, 0.004f, 0.3f}));
    EXPECT_FLOAT_EQ(t->engine.clock.timeScale, 1.0f);
    EXPECT_FLOAT_EQ(t->engine.clock.fixedDeltaTime, stepBeforeReset) << "the reset leaves the physics step";
    EXPECT_NE(t->engine.clock.fixedDeltaTime, 0.02f);
    EXPECT_FALSE(follow::followChk);
    // The cameras are checked one frame after the bullet has gone, not in the same frame.
    t->step();
    EXPECT_TRUE(t->get<Camera>("Player/FPSCamera").enabled()) << "the normal cameras come back";
}

TEST_F(Shot, BulletRemovedDuringReleaseStillRestoresTheRifleParts) {
    Range r;
    r.side = 0;
    r.distance = 150;
    auto t = range(r);
    DamageManager::KilledAnimal = 1;
    Gun& g = gun(*t);
    t->run(0.3);
    g.Shoot();
    EXPECT_TRUE(t->object("Player/FPSCamera/FirstGun").activeSelf());
    EXPECT_FALSE(t->object("Player/FPSCamera/Holder/Rifle/Body").activeSelf());
    // Destroyed before a single frame has run, while the bullet is still held for release.
    t->scene().destroy(*g.bullet.get());
    // At a scale of 0.01, 30 real seconds are just 0.3 s of game time.
    t->run(30);  // the release sequence's waits, in deep slow motion
    EXPECT_FALSE(g.bullet);
    EXPECT_FALSE(t->object("Player/FPSCamera/FirstGun").activeSelf());
    EXPECT_TRUE(t->object("Player/FPSCamera/Holder/Rifle/Body").activeSelf());
}

// What the pause, a win, a failure and the hunter's death set holds while the rifle is active,
// whether slow motion is running or over.
TEST_F(Shot, PauseWinFailureAndDeathKeepTheirTimeScales) {
    struct Case {
        const char* what;
        float scale;
        // The handler and the clock are both passed in because death has no handler call here: it
        // sets the clock directly.
        std::function<void(GamePlay_UI_Handler_B&, GameClock&)> act;
    };
    const Case cases[] = {
        {"pause", 0.001f, [](GamePlay_UI_Handler_B& h, GameClock&) { h.OnTapPause(); }},
        {"win", 0.001f, [](GamePlay_UI_Handler_B& h, GameClock&) { h.Level_Completed(); }},
        {"failure", 0.0001f, [](GamePlay_UI_Handler_B& h, GameClock&) { h.Level_Failed(); }},
        {"death", 0.0f, [](GamePlay_UI_Handler_B&, GameClock& c) { c.timeScale = 0; }},
    };
    for (const Case& c : cases)
        for (bool inFlight : {false, true}) {
            auto t = range();
            Gun& g = gun(*t);
            // Slow motion is asked for first, so there is a competing time scale that could
            // overwrite the one under test.
            t->get<TimeManagerB>("Time").DoSlowotion(0.05f, 2.0f);
            if (inFlight) {
                t->run(0.3);
                g.Shoot();  // a bullet off into the hills keeps the rifle from restoring
            }
            t->step();
            c.act(*GamePlay_UI_Handler_B::instance, t->engine.clock);
            // A full second gives the rifle and the time manager many frames in which they could
            // wrongly change the scale.
            t->run(1.0);
            // Compared exactly: the value has to be left untouched, and 0.001 and 0.0001 are too
            // close for a loose check.
            EXPECT_EQ(t->engine.clock.timeScale, c.scale) << c.what << (inFlight ? " in flight" : "");
        }
}

// With no bullet in flight the rifle ends the slow motion within two frames. Here the physics step
// returns to 0.02 as well, unlike the reset after the bullet camera, which leaves it alone.
TEST_F(Shot, RifleRestoresNormalTimeAfterSlowMotion) {
    auto t = range();
    t->get<TimeManagerB>("Time").DoSlowotion(0.05f, 400.0f);
    t->step(2);
    EXPECT_FLOAT_EQ(t->engine.clock.timeScale, 1.0f);
    EXPECT_FLOAT_EQ(t->engine.clock.fixedDeltaTime, 0.02f);
}

}  // namespace ws::test
