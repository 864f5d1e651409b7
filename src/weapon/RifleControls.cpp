/*
 * Turns the virtual buttons into calls on the rifle holder, and moves the zoom slider or the scope
 * of the current rifle directly. Nothing is read while the input service, holder or current rifle
 * is missing, so the remembered button states stand still for that time.
 */
#include "weapon/RifleControls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/slider.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"

namespace ws {

void RifleControls::reflect(TypeBuilder<RifleControls>& t) {
    t.field("holder", &RifleControls::holder);
}

void RifleControls::onBegin() {
    if (!holder) holder = object().getComponent<GunHanddle>();
}

bool RifleControls::pressed(const char* name, bool& was) {
    const Input& in = gameInput();
    const bool held = in.getButton(name);
    const bool down = in.getButtonDown(name) || (held && !was);
    was = held;
    return down;
}

bool RifleControls::released(const char* name, bool& was) {
    const Input& in = gameInput();
    const bool held = in.getButton(name);
    const bool up = in.getButtonUp(name) || (!held && was);
    was = held;
    return up;
}

void RifleControls::onFrame() {
    Input* in = Engine::current().service<Input>();
    if (!in || !holder || !holder->CurrentGun) return;
    GunHanddle& h = *holder;
    Gun& g = *h.CurrentGun;
    if (in->getButton("Fire")) h.Shoot();
    if (pressed("Reload", reload_)) h.Reload();
    if (pressed("Breath", breathDown_)) h.HoldBreath(0);
    // Press and release each keep their own flag: with a shared one, the pressed call would
    // already have stored the new state and hidden the change from released.
    if (released("Breath", breathUp_)) h.HoldBreath(1);
    // Zoom keys work the scope as the slider does: up from scope down, then a step a press.
    Slider* s = g.mainSlider.get();
    if (pressed("ZoomIn", zoomIn_)) {
        if (!g.Zooming)
            g.ZoomButton();
        else if (s)
            s->setValue(std::min(std::floor(s->value()) + 1.0f, s->maxValue));
    }
    if (pressed("ZoomOut", zoomOut_) && g.Zooming) {
        if (s && s->value() >= 1.0f)
            s->setValue(std::max(std::floor(s->value()) - 1.0f, 0.15f));
        else
            g.ZoomButton1();
    }
}

}  // namespace ws
