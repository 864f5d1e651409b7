// On a dead body: plays the clip "Death" at half speed.
#pragma once

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace ws {

class Animation;

class dinoDie : public Component {
  public:
    static void reflect(TypeBuilder<dinoDie>& t);

    Ref<Animation> anim;

    void onBegin() override;
};

}  // namespace ws
