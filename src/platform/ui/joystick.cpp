/*
 * Turns one finger's press and drag into a vector that feeds two input axes and moves a handle. A
 * press claims the stick, drags by the claiming finger compute the vector, and its release or a
 * deactivation zeroes it. Each change goes through setValue, so the stored value, the axes and the
 * handle stay in step.
 */
#include "platform/ui/joystick.h"

#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"

namespace ws {

void Joystick::reflect(TypeBuilder<Joystick>& t) {
    t.inherits<Selectable>()
        .field("horizontalAxis", &Joystick::horizontalAxis)
        .field("verticalAxis", &Joystick::verticalAxis)
        .field("radius", &Joystick::radius)
        .field("handle", &Joystick::handle);
}

void Joystick::setValue(vec2 v) {
    value_ = v;
    Input& in = gameInput();
    in.setVirtualAxis(horizontalAxis, v.x);
    in.setVirtualAxis(verticalAxis, v.y);
    if (RectTransform* h = handle.get()) {
        const RectTransform* own = object().getComponent<RectTransform>();
        // Same fallback as in onDrag, so value times r gives back the finger's offset, up to the
        // length limit.
        const float r = radius > 0 ? radius : own ? own->canvasRect().size.x * 0.5f : 0;
        h->anchoredPosition = v * r;
    }
}

void Joystick::onPointerDown(const PointerEventData& e) {
    Selectable::onPointerDown(e);
    // The first finger keeps the stick; a second is only counted by Selectable.
    if (finger_ < 0 && interactable) {
        finger_ = e.finger;
        onDrag(e);
    }
}

void Joystick::onDrag(const PointerEventData& e) {
    if (e.finger != finger_) return;
    const RectTransform* own = object().getComponent<RectTransform>();
    const Canvas* canvas = canvasOf(object());
    if (!own || !canvas) return;
    const UiRect rect = own->canvasRect();
    const float r = radius > 0 ? radius : rect.size.x * 0.5f;
    if (r <= 0) return;
    vec2 v = (canvas->pixelToCanvas(e.position) - rect.centre()) / r;
    // With r = 50 an offset of (60, 80) gives (1.2, 1.6), length 2, cut to (0.6, 0.8).
    if (const float len = glm::length(v); len > 1) v /= len;
    setValue(v);
}

void Joystick::onPointerUp(const PointerEventData& e) {
    Selectable::onPointerUp(e);
    if (e.finger != finger_) return;
    finger_ = -1;
    setValue(vec2(0));
}

void Joystick::onDeactivate() {
    Selectable::onDeactivate();
    // Frees the stick, so a later press can claim it.
    if (finger_ >= 0) {
        finger_ = -1;
        setValue(vec2(0));
    }
}

}  // namespace ws
