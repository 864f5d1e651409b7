// The health of a character with an on-screen bar: the hunter (tag "Player"), whom predators hurt
// and whose death fails the level, and characters tagged "Enemy", whose death the objective
// tracker hears of.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/scene/template.h"
#include "platform/ui/image.h"

namespace ws {

struct AudioClip;
class AudioSource;

class DamageCharacter : public Component {
  public:
    static void reflect(TypeBuilder<DamageCharacter>& t);

    float TotalHealth = 100;
    float currentHealth = 0;                // TotalHealth at begin
    std::shared_ptr<Template> DeathObject;  // replaces the character when it dies
    Ref<Image> HealthBar;                   // its parent is the bar frame, shown and hidden
    std::shared_ptr<AudioClip> hitsound, deadSound;
    Ref<AudioSource> audioSource;
    bool PlayerDied = false;

    void onBegin() override;
    // The bullet's damage message and the predators' attack zones.
    void ApplyDamage(float damage);
    // The same for the animal touches bound in the scene.
    void Damage(float damage);
    void Fail();

  private:
    void hurt(float damage);
    void death();
    void play(const std::shared_ptr<AudioClip>& clip);
    void showFrame(bool on);
};

}  // namespace ws
