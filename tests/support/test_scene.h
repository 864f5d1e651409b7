// A scene built from a JSON string, stepped at a fixed rate: the fixture behind most tests.
#pragma once

#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/json.h"
#include "platform/core/registry.h"
#include "platform/scene/scene_builder.h"

namespace ws::test {

class TestScene {
  public:
    // `install` adds the systems and services a test needs (physics, rendering...) before the
    // scene is made.
    explicit TestScene(const std::string& json, const std::function<void(Engine&)>& install = {}) {
        if (install) install(engine);
        auto s = engine.makeScene("Test");
        buildSceneFile(*s, parseJson(json, "test.json"), "test.json");
        s->prepareSystems();
        engine.switchScene(std::move(s));
    }

    Engine engine;

    void step(int frames = 1, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) engine.frame(seconds);
    }
    // Steps whole frames until `seconds` of real time have passed.
    void run(double seconds, float frame = 1.0f / 60.0f) {
        const double end = engine.clock.realtimeSinceStartup + seconds - 1e-9;
        while (engine.clock.realtimeSinceStartup < end) engine.frame(frame);
    }
    Scene& scene() { return engine.scene(); }
    SceneObject& object(const std::string& path) {
        SceneObject* o = engine.scene().find(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    template <class T>
    T& get(const std::string& path) {
        T* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
};

}  // namespace ws::test
