// Watches an animal driven by the behaviour component: once the component is gone, the animal goes.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace ws {

class AnimalBehaviour;

class CheckAIWorking : public Component {
  public:
    static void reflect(TypeBuilder<CheckAIWorking>&) {}
    void onFrame() override;

  private:
    Ref<AnimalBehaviour> behaviour_;  // looked for again only once it is gone
};

}  // namespace ws
