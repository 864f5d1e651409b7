// Marks an animal for the scene; it carries no behaviour.
#pragma once

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace ws {

class Animal_Detection : public Component {
  public:
    static void reflect(TypeBuilder<Animal_Detection>&) {}
};

}  // namespace ws
