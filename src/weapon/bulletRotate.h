// Spins the bullet about its flight axis.
#pragma once

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace ws {

class bulletRotate : public Component {
  public:
    static void reflect(TypeBuilder<bulletRotate>&) {}
    void onFrame() override;
};

}  // namespace ws
