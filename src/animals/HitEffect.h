// Describes the effect of a hit for the scene: what shows and how long it stays. No behaviour.
#pragma once

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace ws {

class HitEffect : public Component {
  public:
    static void reflect(TypeBuilder<HitEffect>& t) {
        t.field("Effect", &HitEffect::Effect).field("DestroyAfter", &HitEffect::DestroyAfter);
    }

    Ref<SceneObject> Effect;
    float DestroyAfter = 5;  // seconds, never below 0

    void onCreate() override { DestroyAfter = std::max(DestroyAfter, 0.0f); }
};

}  // namespace ws
