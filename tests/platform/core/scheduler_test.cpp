/*
 * Checks delayed calls and sequences against game time, real time and the life of their owner,
 * then message passing, random ranges and transforms. The timing tests set the time scale and run
 * the scene to just before and just after a deadline, so both a call that comes too early and one
 * that comes too late fail. Times given to run are real seconds, while invoke and waitSeconds
 * count game seconds.
 */
#include <gtest/gtest.h>

#include "platform/core/probe.h"
#include "support/test_scene.h"

namespace ws::test {
namespace {

const char* kOne = R"({"objects": [{"name": "P", "components": [{"type": "Probe", "label": "p"}]}]})";

class Scheduler : public ::testing::Test {
  protected:
    void SetUp() override { registerProbe(); }
};

TEST_F(Scheduler, DelayedCallStretchesWithTheTimeScale) {
    TestScene t(kOne);
    Probe& p = t.get<Probe>("P");
    p.invoke("Ping", 1.0f, 7.0f);
    // At quarter speed one game second takes four real ones: 3.9 gives 0.975 and the call is still
    // pending, 4.1 gives 1.025 and it has fired.
    t.engine.clock.timeScale = 0.25f;
    t.run(3.9);
    EXPECT_TRUE(p.pings.empty());
    EXPECT_TRUE(p.isInvoking("Ping"));
    t.run(0.2);
    EXPECT_EQ(p.pings, std::vector<float>{7.0f});
    EXPECT_FALSE(p.isInvoking("Ping"));
}

TEST_F(Scheduler, MisspeltOperationFailsWhenScheduled) {
    TestScene t(kOne);
    EXPECT_THROW(t.get<Probe>("P").invoke("Pnig", 1.0f), std::invalid_argument);
}

TEST_F(Scheduler, SceneLoadDropsDelayedCallsAndSequences) {
    TestScene t(kOne);
    Probe& p = t.get<Probe>("P");
    p.invoke("Bump", 0.5f);
    p.startSequence("Tick");
    t.engine.switchScene(t.engine.makeScene("Next"));
    // Two seconds run past both the 0.5 second call and the sequence's first wait. p belongs to
    // the old scene and must not be touched after the switch.
    EXPECT_NO_THROW(t.run(2.0));  // nothing left to fire at a removed component
}

TEST_F(Scheduler, CancelAndRepeat) {
    TestScene t(kOne);
    Probe& p = t.get<Probe>("P");
    p.invokeRepeating("Bump", 0.5f, 0.5f);
    // Calls fall at 0.5, 1.0 and 1.5 seconds; the extra 0.01 keeps the third clear of rounding.
    t.run(1.51);
    EXPECT_EQ(p.count, 3);
    p.cancelInvoke("Bump");
    t.run(1.0);
    EXPECT_EQ(p.count, 3);
}

// Leaves a mark after each kind of wait, so the number of marks tells which wait it is in. It is
// not registered, so its sequence is started from the object Run returns and not by name.
struct Waiter : Component {
    std::vector<std::string> marks;
    Sequence Run() {
        marks.push_back("start");
        co_await nextFrame();
        marks.push_back("frame");
        co_await waitSeconds(1.0);
        marks.push_back("scaled");
        co_await waitRealtime(2.0);
        marks.push_back("real");
    }
};

TEST_F(Scheduler, SequenceWaitsForFramesScaledAndRealTime) {
    TestScene t(kOne);
    Waiter& w = t.object("P").addComponent<Waiter>();
    t.engine.clock.timeScale = 0.5f;
    w.startSequence(w.Run());
    EXPECT_EQ(w.marks, std::vector<std::string>{"start"}) << "runs at once up to its first wait";
    t.step();
    EXPECT_EQ(w.marks.size(), 2u);
    t.run(1.95);
    EXPECT_EQ(w.marks.size(), 2u) << "one game second at half speed takes two real seconds";
    t.run(0.1);
    EXPECT_EQ(w.marks.size(), 3u);
    t.engine.clock.timeScale = 0.0001f;  // real-time waits ignore the scale
    // At this scale 2.05 real seconds are about 0.0002 game seconds, so a wait on game time could
    // not end here.
    t.run(2.05);
    EXPECT_EQ(w.marks.back(), "real");
}

TEST_F(Scheduler, SequenceStopsWithItsOwner) {
    TestScene t(kOne);
    Probe& p = t.get<Probe>("P");
    p.startSequence("Tick");
    t.run(2.01);
    EXPECT_EQ(p.count, 2);
    t.object("P").setActive(false);
    t.object("P").setActive(true);
    // Three seconds would add three counts if reactivation resumed the sequence.
    t.run(3.0);
    EXPECT_EQ(p.count, 2) << "deactivation ends the sequence for good";
    p.startSequence("Tick");
    p.setEnabled(false);
    t.run(2.0);
    EXPECT_EQ(p.count, 2) << "disabling counts as deactivation";
}

TEST(Registry, RegistryMessagesReachParentsOnly) {
    registerProbe();
    TestScene t(R"({"objects": [{"name": "Top", "components": [{"type": "Probe"}],
        "children": [{"name": "Mid", "children": [{"name": "Leaf", "components": [{"type": "Probe"}]}]}]},
        {"name": "Other", "components": [{"type": "Probe"}]}]})");
    // The sender's own object receives the message too, and Mid, which has no components, does not
    // stop it on its way to Top.
    t.object("Top/Mid/Leaf").sendMessageUpwards("Ping", 2.5f);
    t.object("Top/Mid/Leaf").sendMessageUpwards("NoSuchOp", 1);  // ignored
    EXPECT_EQ(t.get<Probe>("Top/Mid/Leaf").pings, std::vector<float>{2.5f});
    EXPECT_EQ(t.get<Probe>("Top").pings, std::vector<float>{2.5f});
    EXPECT_TRUE(t.get<Probe>("Other").pings.empty());
}

TEST(Random, IntegerRangeExcludesUpperBound) {
    Random r(42);
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i) {
        const int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[v];
    }
    // An even spread gives about 1000 each; the fixed seed makes the counts the same on each run.
    for (int s : seen) EXPECT_GT(s, 800);
    // An empty range gives back its lower bound.
    EXPECT_EQ(r.range(5, 5), 5);
    Random a(7), b(7);
    EXPECT_EQ(a.range(0, 1000000), b.range(0, 1000000));
}

TEST(Transform, WorldValuesFollowParents) {
    registerProbe();
    TestScene t(R"({"objects": [{"name": "P", "position": [10, 0, 0], "rotation": [0, 90, 0],
        "children": [{"name": "C", "position": [0, 0, 2]}]}]})");
    Transform& c = t.object("P/C").transform();
    EXPECT_NEAR(c.position().x, 12.0f, 1e-4f) << "positive yaw turns forward (+Z) to the right (+X)";
    EXPECT_NEAR(c.position().z, 0.0f, 1e-4f);
    t.object("P").transform().setPosition({0, 5, 0});
    EXPECT_NEAR(c.position().y, 5.0f, 1e-4f);
    c.setParent(nullptr);
    // P now stands at x 0, still turned, so C is at x 2. Had C kept its local position instead, x
    // would be 0.
    EXPECT_NEAR(c.position().x, 2.0f, 1e-4f) << "keeps its world position when detached";
    const vec3 e = eulerFromQuat(quatFromEuler({30, 45, 10}));
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
}

}  // namespace
}  // namespace ws::test
