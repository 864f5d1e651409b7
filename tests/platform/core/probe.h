// A component that records its hooks, for lifecycle tests.
#pragma once

#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/scene_object.h"

namespace ws::test {

// An inline function's static is one object for the whole program, so each test file that includes
// this header shares the log. Nothing here empties it; tests must.
inline std::vector<std::string>& hookLog() {
    static std::vector<std::string> log;
    return log;
}

class Probe : public Component {
  public:
    std::string label;
    int count = 0;
    float speed = 1.5f;
    std::vector<int> numbers;
    Colour tint;
    Ref<SceneObject> target;
    Ref<Probe> partner;
    std::vector<float> pings;
    int frames = 0;

    void onCreate() override { hookLog().push_back(label + ".create"); }
    void onActivate() override { hookLog().push_back(label + ".activate"); }
    void onBegin() override { hookLog().push_back(label + ".begin"); }
    // Counted, not logged, so the hook log stays the same however many frames run.
    void onFrame() override { ++frames; }
    void onDeactivate() override { hookLog().push_back(label + ".deactivate"); }
    void onRemove() override { hookLog().push_back(label + ".remove"); }

    void Ping(float v) { pings.push_back(v); }
    void Bump() { ++count; }
    // Never returns by itself: it counts once per game second until its owner is deactivated or
    // removed.
    Sequence Tick() {
        for (;;) {
            co_await waitSeconds(1.0);
            ++count;
        }
    }

    // These strings are the names that scene JSON, invoke and startSequence use, so renaming one
    // breaks its callers at run time, not at compile time.
    static void reflect(TypeBuilder<Probe>& t) {
        t.field("label", &Probe::label)
            .field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("numbers", &Probe::numbers)
            .field("tint", &Probe::tint)
            .field("target", &Probe::target)
            .field("partner", &Probe::partner)
            .field("pings", &Probe::pings)
            .op("Ping", &Probe::Ping)
            .op("Bump", &Probe::Bump)
            .sequence("Tick", &Probe::Tick);
    }
};

// The check lets several fixtures call this in one process.
inline void registerProbe() {
    if (!Registry::global().find("Probe")) Registry::global().add<Probe>("Probe");
}

}  // namespace ws::test
