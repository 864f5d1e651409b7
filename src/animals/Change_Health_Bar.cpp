/*
 * Copies current and starting health from the AnimalBehaviour on the same object and turns their
 * ratio into the bar's fill. The frame is shown on each change and hidden again when the fill
 * reaches zero.
 */
#include "animals/Change_Health_Bar.h"

#include "platform/core/scene_object.h"
#include "platform/kit/animal_behaviour.h"

namespace ws {

void Change_Health_Bar::reflect(TypeBuilder<Change_Health_Bar>& t) {
    t.field("Healthbar", &Change_Health_Bar::Healthbar)
        .field("currentHelth", &Change_Health_Bar::currentHelth)
        .field("TotalHealth", &Change_Health_Bar::TotalHealth)
        .op("ChangeHealthBar", &Change_Health_Bar::ChangeHealthBar);
}

// With no AnimalBehaviour on the object, the values from the last read stay.
void Change_Health_Bar::read() {
    if (auto* ai = object().getComponent<AnimalBehaviour>()) {
        currentHelth = ai->currentHealth;
        TotalHealth = ai->startingHealth;
    }
}

void Change_Health_Bar::onBegin() {
    read();
}

void Change_Health_Bar::ChangeHealthBar() {
    SceneObject* frame =
        Healthbar && Healthbar->transform().parent() ? &Healthbar->transform().parent()->object() : nullptr;
    if (frame) frame->setActive(true);
    read();
    // TotalHealth starts at 0, so this also guards the division below; 30 of 120 gives a fill of
    // 0.25.
    if (!Healthbar || TotalHealth == 0) return;
    Healthbar->fillAmount = currentHelth / TotalHealth;
    if (Healthbar->fillAmount == 0 && frame) frame->setActive(false);
}

}  // namespace ws
