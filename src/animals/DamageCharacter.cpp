/*
 * Keeps a character's health and decides what its death leads to. Both damage operations show the
 * bar's frame and pass the amount to hurt(), which subtracts it, updates the fill and calls
 * death() at zero or below. Death then goes by the object's tag: a Player fails the level and
 * stops the game clock, an Enemy is reported to the objective tracker.
 */
#include "animals/DamageCharacter.h"

#include <string>

#include "hud/GamePlay_UI_Handler_B.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace ws {

void DamageCharacter::reflect(TypeBuilder<DamageCharacter>& t) {
    using D = DamageCharacter;
    t.field("TotalHealth", &D::TotalHealth)
        .field("currentHealth", &D::currentHealth)
        .field("DeathObject", &D::DeathObject)
        .field("HealthBar", &D::HealthBar)
        .field("hitsound", &D::hitsound)
        .field("deadSound", &D::deadSound)
        .field("audioSource", &D::audioSource)
        .field("PlayerDied", &D::PlayerDied)
        .op("ApplyDamage", &D::ApplyDamage)
        .op("Damage", &D::Damage)
        .op("Fail", &D::Fail);
}

void DamageCharacter::onBegin() {
    PlayerDied = false;
    // Overwrites whatever currentHealth was set through its field, so TotalHealth alone decides
    // the starting health.
    currentHealth = TotalHealth;
    if (HealthBar) HealthBar->fillAmount = currentHealth / TotalHealth;
}

void DamageCharacter::play(const std::shared_ptr<AudioClip>& clip) {
    if (clip && audioSource) audioSource->playOneShot(clip);
}

void DamageCharacter::showFrame(bool on) {
    if (!HealthBar) return;
    if (Transform* frame = HealthBar->transform().parent()) frame->object().setActive(on);
}

// Unlike Damage(), this plays the hit sound only for a Player and sends no animator trigger.
void DamageCharacter::ApplyDamage(float damage) {
    if (object().compareTag("Player")) play(hitsound);
    showFrame(true);
    hurt(damage);
}

void DamageCharacter::Damage(float damage) {
    play(hitsound);
    showFrame(true);
    // The match is a case-sensitive substring: "Lion 2" gets the Hit trigger, "lion" does not.
    if (object().name.find("Lion") != std::string::npos)
        if (auto* a = object().getComponent<Animator>()) a->setTrigger("Hit");
    hurt(damage);
}

void DamageCharacter::hurt(float damage) {
    currentHealth -= damage;
    // With TotalHealth 100, a first hit of 30 leaves 70 and a fill of 0.7.
    if (HealthBar) HealthBar->fillAmount = currentHealth / TotalHealth;
    // PlayerDied keeps later hits on a dead player from failing the level again.
    if (currentHealth <= 0 && !PlayerDied) death();
}

void DamageCharacter::death() {
    showFrame(false);
    if (DeathObject) {
        instantiate(*DeathObject, transform().position(), transform().rotation());
        scene().destroy(object());
    }
    if (object().compareTag("Player")) {
        play(deadSound);
        if (GamePlay_UI_Handler_B* hud = GamePlay_UI_Handler_B::instance.get()) hud->Level_Failed();
        PlayerDied = true;
        gameClock().timeScale = 0;
    }
    if (object().compareTag("Enemy")) {
        // The objective tracker belongs to the mission levels; it is reached by its registered name.
        if (const TypeInfo* tracker = Registry::global().find("ObjectiveHandler"))
            for (SceneObject* o : scene().allObjects())
                if (Component* c = o->getComponent(*tracker)) {
                    c->call("EnemyKilled");
                    // Stops at the first tracker found, so one call of death() reports one kill.
                    break;
                }
        play(deadSound);
    }
}

void DamageCharacter::Fail() {
    if (GamePlay_UI_Handler_B* hud = GamePlay_UI_Handler_B::instance.get()) hud->Level_Failed();
}

}  // namespace ws
