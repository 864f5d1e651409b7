/*
 * Tracks the fingers holding a widget and tints its graphic to match. The pointer methods only
 * edit the finger set, and onLateFrame turns that set and the flag into a colour. An override must
 * call the version here, or the set and the tint stop following.
 */
#include "platform/ui/selectable.h"

#include "platform/core/registry.h"
#include "platform/core/scene_object.h"

namespace ws {

void Selectable::reflect(TypeBuilder<Selectable>& t) {
    t.field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColour", &Selectable::normalColour)
        .field("pressedColour", &Selectable::pressedColour)
        .field("disabledColour", &Selectable::disabledColour);
}

void Selectable::onCreate() {
    if (!targetGraphic) targetGraphic = object().getComponent<Graphic>();
}

void Selectable::onLateFrame() {
    // The game flips `interactable` directly, so the tint follows it here, once a frame, before
    // the canvas is drawn.
    if (Graphic* g = targetGraphic.get())
        g->tint = !interactable ? disabledColour : pressed() ? pressedColour : normalColour;
}

// Forgets held fingers, so the widget does not come back looking pressed.
void Selectable::onDeactivate() {
    fingers_.clear();
    if (Graphic* g = targetGraphic.get()) g->tint = interactable ? normalColour : disabledColour;
}

void Selectable::onPointerDown(const PointerEventData& e) {
    fingers_.insert(e.finger);
}

void Selectable::onPointerUp(const PointerEventData& e) {
    fingers_.erase(e.finger);
}

}  // namespace ws
