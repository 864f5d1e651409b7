#include "platform/ui/hold_button.h"

#include "platform/core/registry.h"
#include "platform/input/input.h"

namespace ws {

void HoldButton::reflect(TypeBuilder<HoldButton>& t) {
    t.inherits<Selectable>().field("button", &HoldButton::button);
}

void HoldButton::setHolding(bool on) {
    if (on == holding_) return;
    holding_ = on;
    if (on)
        gameInput().pressVirtualButton(button);
    else
        gameInput().releaseVirtualButton(button);
}

void HoldButton::onPointerDown(const PointerEventData& e) {
    Selectable::onPointerDown(e);
    setHolding(pressed());
}

void HoldButton::onPointerUp(const PointerEventData& e) {
    Selectable::onPointerUp(e);
    setHolding(pressed());
}

// Hidden while held (the scope closes under the finger): let go, or Fire would stay held.
void HoldButton::onDeactivate() {
    Selectable::onDeactivate();
    setHolding(false);
}

}  // namespace ws
