#include "animals/DamageManager.h"

#include "hud/GamePlay_UI_Handler_B.h"
#include "hud/ShotReport.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "platform/store/pref_store.h"
#include "state/SavedKeys.h"
#include "weapon/zone_table.h"

namespace ws {

int DamageManager::KilledAnimal = 0;

void DamageManager::reflect(TypeBuilder<DamageManager>& t) {
    t.staticField("KilledAnimal", &DamageManager::KilledAnimal)
        .field("deadbody", &DamageManager::deadbody)
        .field("hp", &DamageManager::hp)
        .field("Score", &DamageManager::Score)
        .field("distancedamage", &DamageManager::distancedamage)
        .field("isDead", &DamageManager::isDead)
        .field("fullHp", &DamageManager::fullHp)
        .op("Dead", &DamageManager::Dead);
    // ApplyDamage takes several values and is called by the zones in code only. It is kept out of
    // the operations on purpose: the bullet's one-value "ApplyDamage" message is meant for the
    // hunter's health, not for the animal, whose zones have already dealt the damage.
}

void DamageManager::onBegin() {
    isDead = false;
    fullHp = hp;
}

void DamageManager::ApplyDamage(int damage, vec3 velocity, float distance, int suffix) {
    if (hp < 1) return;
    ApplyDamage(damage, velocity, distance);
    if (hp <= 0) Dead(suffix);
}

void DamageManager::ApplyDamage(int damage, vec3 /*velocity*/, float distance) {
    if (hp < 1) return;
    hp -= damage;
    distancedamage = distance;
}

void DamageManager::onFrame() {
    // A killing hit whose zone named no dead body of this animal, or a hit without a death
    // check, ends here with a random variant.
    if (hp <= 0) Dead(gameRandom().range(0, static_cast<int>(deadbody.size())));
}

void DamageManager::Dead(int suffix) {
    GamePlay_UI_Handler_B* hud = GamePlay_UI_Handler_B::instance.get();
    if (!isDead) {
        ++KilledAnimal;
        if (hud) hud->Complete_level();
        SavedKeys::addCoins(kKillCoins);
        isDead = true;
        ShotReport::killed(object(), 200);
    }
    const bool hasBody = suffix >= 0 && suffix < static_cast<int>(deadbody.size()) && deadbody[suffix];
    // An animal with no dead body at all would go on standing with no hit points; it leaves the
    // way a swapped one does, only without a body left behind.
    if (!hasBody && !deadbody.empty()) return;
    if (hasBody) {
        Transform& me = transform();
        SceneObject& body = instantiate(*deadbody[suffix], me.position(), me.rotation());
        CopyTransformsRecurse(me, body.transform());
        scene().destroy(body, 5);
    }
    if (hud) hud->startSequence("SliderOff");
    scene().destroy(object(), 1);
    object().setActive(false);
}

void DamageManager::CopyTransformsRecurse(Transform& src, Transform& dst) {
    dst.setPositionAndRotation(src.position(), src.rotation());
    for (Transform* c : dst.children())
        for (Transform* s : src.children())
            if (s->object().name == c->object().name) {
                CopyTransformsRecurse(*s, *c);
                break;
            }
}

}  // namespace ws
