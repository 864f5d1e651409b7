/*
 * Follows an animal's death through DamageManager: hits lower hp, a kill raises the static
 * KilledAnimal counter and adds 200 coins to the saved balance, and the live object gives way to a
 * dead body in the same pose. The fixture writes the body templates and builds a scene around
 * whatever deadbody list a test passes in. ApplyDamage's optional last argument settles the
 * timing: with it the kill is counted inside the call, without it in the next frame step.
 * KilledAnimal belongs to the class and not to a scene, so it outlives the TestScene that raised
 * it. The final test leaves animals aside and checks the coin arithmetic alone.
 */
#include <gtest/gtest.h>

#include <set>

#include "animals/DamageManager.h"
#include "platform/store/pref_store.h"
#include "state/SavedKeys.h"
#include "state/game_test.h"
#include "support/test_scene.h"

namespace ws::test {
namespace {

class AnimalDeath : public GameTest {
  protected:
    // The templates repeat the stag's Neck/Head path, so the pose can be matched bone by bone.
    // Their Tail has no counterpart on the stag and must not upset the copy.
    void SetUp() override {
        GameTest::SetUp();
        for (int k = 0; k < 3; ++k)
            writeTemplate(
                "dead" + std::to_string(k), "Dead" + std::to_string(k),
                R"("children": [{"name": "Neck", "children": [{"name": "Head"}]}, {"name": "Tail"}])");
    }
    // A stag whose neck is bent, so the pose copy shows on the dead body.
    std::string scene(const std::string& deadbody) {
        // The deadbody text is pasted in as raw JSON, so callers pass a complete array, and "[]"
        // stands for an animal without bodies.
        return R"({"objects": [
            {"name": "HUD", "tag": "GameController", "components": [{"type": "GamePlay_UI_Handler_B", "kills": )" +
               std::string("[9,9,9,9,9,9,9,9,9,9,9,9,9,9,9]") + R"(}]},
            {"name": "Stag", "position": [4, 0, 2], "rotation": [0, 90, 0],
             "components": [{"type": "DamageManager", "deadbody": )" +
               deadbody + R"(}],
             "children": [{"name": "Neck", "position": [0, 1, 1], "rotation": [30, 0, 0],
                           "children": [{"name": "Head", "position": [0, 0, 0.5]}]}]}]})";
    }
    static constexpr const char* kThree = R"(["template:dead0", "template:dead1", "template:dead2"])";
};

TEST_F(AnimalDeath, HeadTypeHitsKillInFourAndTheKillIsCountedPaidAndSwappedOnce) {
    TestScene ts(scene(kThree), installForGame);
    ts.step();
    auto& dm = ts.get<DamageManager>("Stag");
    SceneObject& stag = ts.object("Stag");
    // Taken while the stag is still alive and active, because the kill deactivates it and later
    // removes it.
    const vec3 headWorld = stag.transform().find("Neck/Head")->position();
    // 100 - 3 * 30 leaves 10, so three such hits wound but do not kill.
    for (int hit = 0; hit < 3; ++hit) dm.ApplyDamage(30, vec3(0, 0, 3000), 120.0f, 2);
    EXPECT_EQ(dm.hp, 10);
    EXPECT_TRUE(stag.activeSelf());
    EXPECT_EQ(DamageManager::KilledAnimal, 0);

    // Two killing hits in one frame: one kill, one reward.
    dm.ApplyDamage(30, vec3(0), 150.0f, 2);
    dm.ApplyDamage(30, vec3(0), 160.0f, 2);
    // The first killing hit gives 10 - 30 = -20. The second is ignored altogether: hp would
    // otherwise be -50, the distance 160 and the coins 400.
    EXPECT_EQ(dm.hp, -20);
    EXPECT_FLOAT_EQ(dm.distancedamage, 150.0f);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_EQ(prefs().getInt("Coins"), 200);
    EXPECT_TRUE(dm.isDead);
    EXPECT_FALSE(stag.activeSelf()) << "the live animal leaves at once";

    // The hit type, 2, is also the index into the deadbody list, so the third template appears and
    // the first does not.
    SceneObject* body = ts.scene().findByName("Dead2");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(ts.scene().findByName("Dead0"), nullptr);
    EXPECT_NEAR(glm::distance(body->transform().find("Neck/Head")->position(), headWorld), 0.0f, 1e-4f)
        << "the dead body takes the live pose";

    // The live object and the body have separate timers. The first run passes the stag's 1 s, and
    // 1.1 + 4.0 = 5.1 s passes the body's 5 s.
    ts.run(1.1);
    EXPECT_EQ(ts.scene().find("Stag"), nullptr) << "removed after 1 s";
    EXPECT_NE(ts.scene().findByName("Dead2"), nullptr);
    ts.run(4.0);
    EXPECT_EQ(ts.scene().findByName("Dead2"), nullptr) << "the body goes after 5 s";
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
}

// The list has entries 0 and 1 but the hit asks for 2. The kill is counted at once, while the swap
// waits for the next frame, which draws one of the bodies there are.
TEST_F(AnimalDeath, AKillingHitWithoutItsDeadBodyIsSwappedNextFrameForARandomOne) {
    std::set<std::string> seen;
    // Fixed seeds make the outcome repeatable, and ten of them are enough for both variants to
    // turn up in the set.
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        TestScene ts(scene(R"(["template:dead0", "template:dead1"])"), installForGame);
        ts.engine.random.seed(seed);
        ts.step();
        auto& dm = ts.get<DamageManager>("Stag");
        dm.ApplyDamage(200, vec3(0), 50.0f, 2);
        EXPECT_TRUE(ts.object("Stag").activeSelf()) << "there is no variant 2 to swap in now";
        EXPECT_EQ(DamageManager::KilledAnimal, 1);
        ts.step();
        EXPECT_FALSE(ts.object("Stag").activeSelf());
        for (const char* name : {"Dead0", "Dead1"})
            if (ts.scene().findByName(name)) seen.insert(name);
        // The delayed swap must not count or pay for the same kill a second time.
        EXPECT_EQ(DamageManager::KilledAnimal, 1);
        EXPECT_EQ(prefs().getInt("Coins"), 200);
        // The counter is static, so without this reset the next seed's scene would start at 1 and
        // its check for a single kill would fail.
        DamageManager::KilledAnimal = 0;
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Dead0", "Dead1"}));
}

TEST_F(AnimalDeath, DamageWithoutADeathCheckEndsInTheFrameStep) {
    TestScene ts(scene(kThree), installForGame);
    ts.step();
    auto& dm = ts.get<DamageManager>("Stag");
    // Nine hits of 10 leave 10, and the tenth brings hp to 0. With the last argument left out,
    // that hit counts no kill itself, and the stag stays active until the step.
    for (int hit = 0; hit < 9; ++hit) dm.ApplyDamage(10, vec3(0), 30.0f);
    EXPECT_EQ(dm.hp, 10);
    dm.ApplyDamage(10, vec3(0), 30.0f);
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    EXPECT_TRUE(ts.object("Stag").activeSelf());
    ts.step();
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_FALSE(ts.object("Stag").activeSelf());
    dm.ApplyDamage(10, vec3(0), 30.0f, 0);
    EXPECT_EQ(dm.hp, 0) << "hits on a dead animal change nothing";
}

// An empty list differs from a list that merely lacks the wanted entry: nothing is put off to the
// next frame, and the stag goes inactive within the call.
TEST_F(AnimalDeath, AnAnimalWithoutDeadBodiesStillLeaves) {
    TestScene ts(scene("[]"), installForGame);
    ts.step();
    ts.get<DamageManager>("Stag").ApplyDamage(100, vec3(0), 10.0f, 0);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_FALSE(ts.object("Stag").activeSelf());
    ts.run(1.1);
    EXPECT_EQ(ts.scene().find("Stag"), nullptr);
}

TEST_F(AnimalDeath, TheKillRewardStopsAtTheLargestBalance) {
    TestScene ts(scene("[]"), installForGame);
    ts.step();
    // Only 50 coins of room are left for a reward of 200, so the balance stops at INT_MAX.
    prefs().setInt("Coins", INT_MAX - 50);
    ts.get<DamageManager>("Stag").ApplyDamage(100, vec3(0), 10.0f, 0);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_EQ(prefs().getInt("Coins"), INT_MAX);
}

TEST_F(AnimalDeath, CoinSumsSaturateInsteadOfWrapping) {
    struct Case {
        int start, add, balance;
    };
    // The rows cover a plain sum, both ends of the int range, a balance already full, and a spend
    // that stays in range. For example, INT_MIN + 10 - 50 would fall 40 below the lowest int and
    // stops there.
    const Case cases[] = {{0, 200, 200},
                          {INT_MAX - 100, 200, INT_MAX},
                          {INT_MAX, INT_MAX, INT_MAX},
                          {INT_MIN + 10, -50, INT_MIN},
                          {300, -250, 50}};
    TestScene ts(scene("[]"), installForGame);
    for (const Case& c : cases) {
        prefs().setInt("Coins", c.start);
        SavedKeys::addCoins(c.add);
        EXPECT_EQ(prefs().getInt("Coins"), c.balance) << c.start << " + " << c.add;
    }
}

}  // namespace
}  // namespace ws::test
