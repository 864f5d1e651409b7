// The attack zone of a charging predator: a hunter who enters it while it is open loses 10 health
// and sees the blood overlay for a second.
#pragma once

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace ws {

class damageGiver : public Component {
  public:
    static void reflect(TypeBuilder<damageGiver>& t);

    Ref<SceneObject> DamageImage;  // the gameplay screen's blood overlay
    Ref<SceneObject> HitFx;        // not used
    int DamageToGive = 0;          // not read
    int DamageHealth = 10;         // not read: the damage is always 10

    void onBegin() override;
    void onZoneEnter(Collider& other) override;
    void HideImage();
};

}  // namespace ws
