// The hit points of a huntable animal, on its root object. Hit zones subtract from them; at zero
// the animal's death counts the kill for the level, pays the kill reward, asks the HUD whether the
// level is won and swaps the live animal for a dead body in the same pose.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/scene/template.h"

namespace ws {

class DamageManager : public Component {
  public:
    static void reflect(TypeBuilder<DamageManager>& t);

    // Animals killed in the current level. Survives scene loads, so every way out of a level
    // (the result and pause buttons) sets it back to 0.
    static int KilledAnimal;

    // Dead-body templates, indexed by the suffix of the killing zone (0 body, 2 head and organs).
    std::vector<std::shared_ptr<Template>> deadbody;
    int hp = 100;
    int fullHp = 100;  // hp when the animal began: below it, the animal is wounded
    int Score = 10;
    float distancedamage = 0;  // metres from the shooter of the last damaging shot
    bool isDead = false;       // the kill has been counted

    // From the hit zones: kills at once when the hit points reach 0. `velocity` is the push of the
    // bullet; it is accepted for the zones' sake and not used.
    void ApplyDamage(int damage, vec3 velocity, float distance, int suffix);
    // Subtracts only; the frame step then finds the animal dead and picks a random dead body.
    void ApplyDamage(int damage, vec3 velocity, float distance);
    // Counts the kill once, then swaps in dead body `suffix` when there is one.
    void Dead(int suffix);

    void onBegin() override;
    void onFrame() override;

  private:
    static void CopyTransformsRecurse(Transform& src, Transform& dst);
};

}  // namespace ws
