/*
 * Turns pointer events into calls on handlers, keeping one press per finger from its Down to its
 * end. Down looks up a handler and stores it; later events of that finger go to the stored one,
 * wherever the finger has moved.
 */
#include "platform/ui/event_system.h"

#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/ui_system.h"

namespace ws {

namespace {
PointerHandler* asHandler(Component* c) {
    return c ? dynamic_cast<PointerHandler*>(c) : nullptr;
}
}  // namespace

Component* EventSystem::handlerAt(vec2 pixel, bool* hitWidget) {
    UiSystem* ui = scene_.system<UiSystem>();
    Graphic* g = ui ? ui->raycast(pixel) : nullptr;
    if (hitWidget) *hitWidget = g != nullptr;
    if (!g) return nullptr;
    // The image that catches the finger is often a child of the control (a button's label).
    for (Transform* t = &g->object().transform(); t; t = t->parent())
        for (auto& c : t->object().components())
            if (c->isActiveAndEnabled() && asHandler(c.get())) return c.get();
    return nullptr;
}

bool EventSystem::route(const PointerEvent& e) {
    PointerEventData data;
    data.finger = e.finger;
    data.position = e.position;

    if (e.phase == PointerPhase::Down) {
        bool hit = false;
        Component* h = handlerAt(e.position, &hit);
        // Kept even when no handler was found; a repeated Down of this finger replaces it.
        presses_[e.finger] = Press{Ref<Component>(h), e.position};
        data.pressPosition = e.position;
        if (PointerHandler* ph = asHandler(h)) ph->onPointerDown(data);
        return hit;
    }

    auto it = presses_.find(e.finger);
    if (it == presses_.end()) return false;
    data.pressPosition = it->second.pressPosition;
    Component* h = it->second.handler.get();
    // A handler that went inactive since the Down gets nothing more (it cleaned up on deactivation).
    PointerHandler* ph = h && h->isActiveAndEnabled() ? asHandler(h) : nullptr;
    if (e.phase == PointerPhase::Move) {
        if (ph) ph->onDrag(data);
        return false;
    }
    // The press ends even if its handler went inactive. The handler and press position were copied
    // out above, as the iterator is invalid from here on.
    presses_.erase(it);
    if (!ph) return false;
    ph->onPointerUp(data);
    // A phase other than Up still ends the press with onPointerUp, but does not click; nor does an
    // Up over another handler.
    if (e.phase == PointerPhase::Up && handlerAt(e.position, nullptr) == h) ph->onPointerClick(data);
    return false;
}

}  // namespace ws
