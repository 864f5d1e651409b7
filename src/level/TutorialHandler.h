// The first-play tutorial: five hints over the gameplay screen, each for 5 seconds of real time
// after the objective panel's OK, then the "Tutorial" key that says they have been seen. The hints
// are scene objects, inactive until shown.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/core/sequence.h"

namespace ws {

class TutorialHandler : public Component {
  public:
    static void reflect(TypeBuilder<TutorialHandler>& t);

    static Ref<TutorialHandler> instsnce;

    // Hint 0 shows with the objective panel; 1 and 2 together, then 3, then 4.
    std::vector<Ref<SceneObject>> TutorialObjects;

    void onCreate() override;
    void onBegin() override;

    // Started by the objective panel's OK while the tutorial has not been seen.
    Sequence Tutorialss();
};

}  // namespace ws
