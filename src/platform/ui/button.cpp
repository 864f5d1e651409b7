#include "platform/ui/button.h"

#include "platform/core/registry.h"

namespace ws {

std::function<void()> Button::clickSound;

void Button::reflect(TypeBuilder<Button>& t) {
    t.inherits<Selectable>().field("onClick", &Button::onClick);
}

void Button::click() {
    if (!isActiveAndEnabled() || !interactable) return;
    if (clickSound) clickSound();
    // Copies: a listener may hide this button's panel, or the button itself.
    const std::vector<UiCall> calls = onClick;
    const auto listeners = listeners_;
    for (const UiCall& c : calls) c.run();
    for (const auto& f : listeners) f();
}

void Button::onPointerClick(const PointerEventData& /*e*/) {
    click();
}

}  // namespace ws
