#include "weapon/RifleControls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/slider.h"
#include "weapon/Gun.h"
#include "weapon/GunHanddle.h"

namespace ws {

void RifleControls::reflect(TypeBuilder<RifleControls>& t) { t.field("holder", &RifleControls::holder); }

void RifleControls::onBegin() {
    if (!holder) holder = object().getComponent<GunHanddle>();
}

void RifleControls::onFrame() {
    Input* in = Engine::current().service<Input>();
    if (!in || !holder || !holder->CurrentGun) return;
    GunHanddle& h = *holder;
    Gun& g = *h.CurrentGun;
    if (in->getButton("Fire")) h.Shoot();
    if (in->getButtonDown("Reload")) h.Reload();
    if (in->getButtonDown("Breath")) h.HoldBreath(0);
    if (in->getButtonUp("Breath")) h.HoldBreath(1);
    // Zoom keys work the scope as the slider does: up from scope down, then a step a press.
    Slider* s = g.mainSlider.get();
    if (in->getButtonDown("ZoomIn")) {
        if (!g.Zooming) g.ZoomButton();
        else if (s) s->setValue(std::min(std::floor(s->value()) + 1.0f, s->maxValue));
    }
    if (in->getButtonDown("ZoomOut") && g.Zooming) {
        if (s && s->value() >= 1.0f) s->setValue(std::max(std::floor(s->value()) - 1.0f, 0.15f));
        else g.ZoomButton1();
    }
}

}  // namespace ws
