// What a widget that reacts to pointers implements. The event system sends a finger's events to
// the first handler at or above the topmost raycast target under it; a handler that got the Down
// gets that finger's drags and its Up, and a Click when the finger lifts over it again.
#pragma once

#include "platform/core/math.h"

namespace ws {

struct PointerEventData {
    int finger = 0;
    vec2 position{0};       // window pixels, y down
    vec2 pressPosition{0};  // where the finger went down
};

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEventData&) {}
    virtual void onDrag(const PointerEventData&) {}
    // Lifted or cancelled; a Click follows when it was lifted over this widget.
    virtual void onPointerUp(const PointerEventData&) {}
    virtual void onPointerClick(const PointerEventData&) {}
};

}  // namespace ws
