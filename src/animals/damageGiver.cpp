/*
 * Turns the hunter's entry into the zone into a blood overlay and a loss of health. The overlay is
 * taken from the gameplay HUD at begin, replacing the one set in the scene when a HUD is found;
 * without an overlay the damage is still dealt.
 */
#include "animals/damageGiver.h"

#include "animals/DamageCharacter.h"
#include "hud/GamePlay_UI_Handler_B.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/colliders.h"

namespace ws {

void damageGiver::reflect(TypeBuilder<damageGiver>& t) {
    t.field("DamageImage", &damageGiver::DamageImage)
        .field("HitFx", &damageGiver::HitFx)
        .field("DamageToGive", &damageGiver::DamageToGive)
        .field("DamageHealth", &damageGiver::DamageHealth)
        .op("HideImage", &damageGiver::HideImage);
}

void damageGiver::onBegin() {
    if (SceneObject* gc = scene().findWithTag("GameController"))
        if (auto* hud = gc->getComponent<GamePlay_UI_Handler_B>()) DamageImage = hud->BloodImage;
}

void damageGiver::onZoneEnter(Collider& other) {
    SceneObject& entering = other.object();
    if (!entering.compareTag("Player")) return;
    if (DamageImage) DamageImage->setActive(true);
    invoke("HideImage", 1.0f);
    // The health may sit above the object that entered, so its parents are searched too.
    if (auto* health = entering.getComponentInParent<DamageCharacter>()) health->ApplyDamage(10);
}

void damageGiver::HideImage() {
    if (DamageImage) DamageImage->setActive(false);
}

}  // namespace ws
