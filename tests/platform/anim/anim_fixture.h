// A live scene with the anim systems, built by code, stepped at a fixed frame rate.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/register_types.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace ws::test {

// Records what animation events and bindings call on it.
class EventProbe : public Component {
  public:
    std::vector<std::string> calls;
    void Step() { calls.push_back("Step"); }
    void Say(std::string s) { calls.push_back("Say:" + s); }
    void Count(int n) { calls.push_back("Count:" + std::to_string(n)); }
    static void reflect(TypeBuilder<EventProbe>& t) {
        t.op("Step", &EventProbe::Step).op("Say", &EventProbe::Say).op("Count", &EventProbe::Count);
    }
};

inline void registerOnce() {
    static bool done = [] {
        registerAnimTypes(Registry::global());
        Registry::global().add<EventProbe>("EventProbe");
        return true;
    }();
    (void)done;
}

class AnimScene : public ::testing::Test {
  protected:
    AnimScene() {
        registerOnce();
        installAnim(engine);
        engine.switchScene(engine.makeScene("anim-test"));
    }

    Scene& scene() { return engine.scene(); }

    // Objects made between open() and close() wake together, after their fields are set, as they
    // would from a scene file.
    void open() { scene().beginBuild(); }
    void close(SceneObject& root) { scene().endBuild({&root}); }

    // Sets a field through the registry, as a content file would.
    template <class C>
    void setField(C& c, const std::string& field, const Json& value) {
        const FieldInfo* f = c.type().findField(field);
        ASSERT_NE(f, nullptr) << field;
        ReadContext ctx("test.json");
        f->read(c.type().fromComponent(&c), value, ctx);
    }

    void frames(int n, float seconds = 1.0f / 60) {
        for (int i = 0; i < n; ++i) engine.frame(seconds);
    }

    Engine engine;
};

}  // namespace ws::test
