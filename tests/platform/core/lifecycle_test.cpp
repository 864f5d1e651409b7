/*
 * Checks which component hooks a scene runs, in what order and at what moment, from loading
 * through activation changes to removal. The tests load the same small JSON scene, change it, and
 * compare the shared log that the probes write with an exact list. That log belongs to the whole
 * process, so it is emptied before a test, and again inside one to drop the entries of its
 * preparation. The last tests look at frame counts and lookups by type instead.
 */
#include <gtest/gtest.h>

#include "platform/core/probe.h"
#include "support/test_scene.h"

namespace ws::test {
namespace {

class Lifecycle : public ::testing::Test {
  protected:
    void SetUp() override {
        registerProbe();
        hookLog().clear();
    }
};

// One probe for each starting state: a on an active root, b on its child, c on an inactive object,
// d disabled on an active object. Creation needs only an active object, while activation also
// needs an enabled component. So at load c gets no hook at all and d is created but not activated.
const char* kTwoLevels = R"({"objects": [
  {"name": "A", "components": [{"type": "Probe", "label": "a"}],
   "children": [{"name": "B", "components": [{"type": "Probe", "label": "b"}]}]},
  {"name": "C", "active": false, "components": [{"type": "Probe", "label": "c"}]},
  {"name": "D", "components": [{"type": "Probe", "label": "d", "enabled": false}]}
]})";

TEST_F(Lifecycle, SceneLoadCreatesInFileOrderBeforeAnyBegin) {
    TestScene t(kTwoLevels);
    // Creation and activation run as a pair for each component: a is activated before b is
    // created, so a hook cannot count on later objects being ready.
    EXPECT_EQ(hookLog(),
              (std::vector<std::string>{"a.create", "a.activate", "b.create", "b.activate", "d.create"}));
    hookLog().clear();
    t.step();
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"a.begin", "b.begin"}));
    EXPECT_EQ(t.get<Probe>("A").frames, 1);
}

TEST_F(Lifecycle, ActivationAndEnablingRunTheirHooksOnce) {
    TestScene t(kTwoLevels);
    t.step();
    hookLog().clear();
    t.object("C").setActive(true);  // first activation creates
    t.object("D").getComponent<Probe>()->setEnabled(true);
    t.object("A").setActive(false);  // children follow
    t.object("A").setActive(false);  // no change, no hooks
    // No begin shows up because no step has run since the changes. d was created at load and so
    // only activates now, and a parent's hook comes before its child's.
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"c.create", "c.activate", "d.activate", "a.deactivate",
                                                   "b.deactivate"}));
    EXPECT_FALSE(t.object("A/B").activeInHierarchy());
    EXPECT_TRUE(t.object("A/B").activeSelf());
    hookLog().clear();
    // a and b have had their begin and do not get it again; only the two newcomers do.
    t.step();
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"c.begin", "d.begin"}));
    EXPECT_EQ(t.get<Probe>("A").frames, 1) << "an inactive object gets no frames";
}

TEST_F(Lifecycle, RemovalIsDeferredAndEmptiesRefs) {
    TestScene t(kTwoLevels);
    t.step();
    // A Ref turns false once its target is removed, so it can still be tested afterwards, when a
    // plain reference would dangle.
    Ref<SceneObject> a(&t.object("A"));
    Ref<Probe> b(t.object("A/B").getComponent<Probe>());
    hookLog().clear();
    t.scene().destroy(*a);
    EXPECT_TRUE(a) << "removal waits for the end of the frame";
    t.step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b) << "children go with their parent";
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"a.deactivate", "a.remove", "b.deactivate", "b.remove"}));
    EXPECT_EQ(t.scene().find("A"), nullptr);
}

TEST_F(Lifecycle, DelayedRemovalRunsInGameTime) {
    TestScene t(kTwoLevels);
    Ref<SceneObject> c(&t.object("C"));
    t.scene().destroy(*c, 1.0f);
    // At half speed 1.9 real seconds are 0.95 game seconds, short of the delay; 0.2 more make
    // 1.05. The scale changes after the removal was scheduled, so the wait must follow the clock
    // as it runs.
    t.engine.clock.timeScale = 0.5f;
    t.run(1.9);
    EXPECT_TRUE(c);
    t.run(0.2);
    EXPECT_FALSE(c);
}

TEST_F(Lifecycle, SceneUnloadRemovesEverything) {
    TestScene t(kTwoLevels);
    Ref<Probe> a(t.object("A").getComponent<Probe>());
    hookLog().clear();
    // No step follows: the switch itself must have removed the old scene's components by the time
    // it returns.
    t.engine.switchScene(t.engine.makeScene("Empty"));
    EXPECT_FALSE(a);
    EXPECT_EQ(hookLog().front(), "a.deactivate");
    EXPECT_EQ(std::find(hookLog().begin(), hookLog().end(), "c.remove"), hookLog().end())
        << "a component that was never created is not removed either";
}

// A class that inherits its frame hook still gets every frame; one with none of its own is left
// out of the frame's calls.
class InheritsFrames : public Probe {};
class NoHooks : public Component {};

TEST_F(Lifecycle, InheritedFrameHooksRunAndMissingOnesAreSkipped) {
    // The registry outlives the test, so a repeated run in one process finds the types already
    // there.
    if (!Registry::global().find("InheritsFrames")) {
        Registry::global().add<InheritsFrames>("InheritsFrames");
        Registry::global().add<NoHooks>("NoHooks");
    }
    EXPECT_TRUE(Registry::global().of<InheritsFrames>().hasFrame);
    EXPECT_FALSE(Registry::global().of<NoHooks>().hasFrame);
    EXPECT_FALSE(Registry::global().of<Probe>().hasLateFrame);
    TestScene t(kTwoLevels);
    InheritsFrames& late = t.object("A").addComponent<InheritsFrames>();
    t.object("A").addComponent<NoHooks>();
    t.step();
    t.step();
    EXPECT_EQ(late.frames, 2);
    EXPECT_EQ(t.get<Probe>("A").frames, 2);
}

// The scene keeps its lookups by type up to date: a lookup made before components come and go
// answers afterwards exactly as a fresh walk over the scene would, in script order.
TEST_F(Lifecycle, LookupsByTypeFollowComponentsThatComeAndGo) {
    TestScene t(kTwoLevels);
    t.step();
    auto labels = [&t](bool includeInactive) {
        std::vector<std::string> out;
        for (Probe* p : t.scene().findComponents<Probe>(includeInactive)) out.push_back(p->label);
        return out;
    };
    EXPECT_EQ(labels(false), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(labels(true), (std::vector<std::string>{"a", "b", "c", "d"}));
    t.object("C").addComponent<Probe>().label = "e";
    t.object("D").addComponent<Probe>().label = "f";
    t.scene().destroy(t.object("A"));
    t.step();
    // e and f come last because they were added last, although e shares its object with c.
    EXPECT_EQ(labels(true), (std::vector<std::string>{"c", "d", "e", "f"}));
    // Only f is left: c and e sit on an inactive object and d is disabled.
    EXPECT_EQ(labels(false), (std::vector<std::string>{"f"}));
    EXPECT_EQ(t.scene().findComponent<Probe>()->label, "f");
    t.object("D").setActive(false);
    EXPECT_EQ(t.scene().findComponent<Probe>(), nullptr);
}

}  // namespace
}  // namespace ws::test
