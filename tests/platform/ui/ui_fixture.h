// A live scene with one canvas, the Input service and the widget layer, stepped at 60 frames a
// second; fingers are fed through Input as the host would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/input/input.h"
#include "platform/input/register_types.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_types.h"
#include "platform/ui/ui_system.h"

namespace ws {

// A listener target for scene-file bindings: records what it was called with.
class Probe : public Component {
  public:
    static void reflect(TypeBuilder<Probe>& t) { t.op("Hit", &Probe::Hit).op("Take", &Probe::Take); }
    void Hit() {
        ++hits;
        if (log) log->push_back("file");
    }
    int hits = 0;
    void Take(float v) { values.push_back(v); }
    std::vector<std::string>* log = nullptr;
    std::vector<float> values;
};

class UiTest : public ::testing::Test {
  protected:
    UiTest() {
        static const bool registered = [] {
            registerUiTypes(Registry::global());
            Registry::global().add<Probe>("Probe");
            return true;
        }();
        (void)registered;
        installInput(engine);
        installUi(engine);
        engine.switchScene(engine.makeScene("ui"));
        setScreen(1280, 720);
        SceneObject& root = scene().createObject("Canvas");
        canvas = &root.addComponent<Canvas>();
    }

    Scene& scene() { return engine.scene(); }
    Input& input() { return *engine.service<Input>(); }
    UiSystem& ui() { return *scene().system<UiSystem>(); }

    void setScreen(int w, int h) { input().setScreenSize(w, h); }

    // An object under `parent` (the canvas by default) anchored at `anchor` with its pivot there.
    SceneObject& widget(const std::string& name, vec2 anchor, vec2 position, vec2 size,
                        SceneObject* parent = nullptr) {
        SceneObject& o = scene().createObject(name, &(parent ? *parent : canvas->object()).transform());
        o.addComponent<RectTransform>().anchorAt(anchor, position, size);
        return o;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.frame(1.0f / 60.0f);
    }
    void down(int finger, vec2 at) { input().pointer({finger, PointerPhase::Down, at}); }
    void move(int finger, vec2 to) { input().pointer({finger, PointerPhase::Move, to}); }
    void up(int finger, vec2 at) { input().pointer({finger, PointerPhase::Up, at}); }
    void tap(vec2 at) {
        down(0, at);
        step();
        up(0, at);
        step();
    }

    Engine engine;
    Canvas* canvas = nullptr;
};

}  // namespace ws
