// On a dead body: the falling clip "deer_died" at the speed the scene sets, and the body gone
// five seconds later.
#pragma once

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace ws {

class Animation;

class DestroyObject : public Component {
  public:
    static void reflect(TypeBuilder<DestroyObject>& t);

    Ref<Animation> anim;
    float animationSpeed = 1;

    void onBegin() override;
};

}  // namespace ws
