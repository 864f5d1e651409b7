// Routes pointer events to widgets, each finger on its own: one finger can hold Fire while another
// drags the look area or a slider. A finger's Down goes to the topmost raycast target under it
// (walking up to the first PointerHandler); that handler keeps the finger's drags and its Up.
#pragma once

#include <unordered_map>

#include "platform/core/scene.h"
#include "platform/input/input.h"

namespace ws {

class EventSystem : public SceneSystem {
  public:
    explicit EventSystem(Scene& scene) : scene_(scene) {}

    // Handles one event; for a Down, true when it landed on a widget (a raycast target).
    bool route(const PointerEvent& e);

  private:
    struct Press {
        Ref<Component> handler;  // the PointerHandler that got the Down; may be empty
        vec2 pressPosition{0};
    };
    Component* handlerAt(vec2 pixel, bool* hitWidget);

    Scene& scene_;
    std::unordered_map<int, Press> presses_;
};

}  // namespace ws
