// Watches an animal driven by the behaviour component: once the component is gone, the animal goes.
#pragma once

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace ws {

class CheckAIWorking : public Component {
  public:
    static void reflect(TypeBuilder<CheckAIWorking>&) {}
    void onFrame() override;
};

}  // namespace ws
