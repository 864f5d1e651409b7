// The mission switch: mission levels share the gameplay scene with the hunts, and each has its own
// mission object, inactive until this switch turns on the one of the chosen level.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace ws {

class Level_ManagerssB : public Component {
  public:
    static void reflect(TypeBuilder<Level_ManagerssB>& t);

    static Ref<Level_ManagerssB> instance;

    std::vector<Ref<SceneObject>> levels;  // entry k is the mission object of level 15 + k

    void onCreate() override;
    void onBegin() override;
};

}  // namespace ws
