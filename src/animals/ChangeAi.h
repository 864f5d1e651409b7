// The aggression switch of a calm predator: once the hunter comes within max_followdistance, the
// animal is replaced by its aggressive model where it stands.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/scene/template.h"

namespace ws {

class NavAgent;
class AnimalBehaviour;

class ChangeAi : public Component {
  public:
    static void reflect(TypeBuilder<ChangeAi>& t);

    std::shared_ptr<Template> AggrasiveModel;
    float max_followdistance = 25;
    float distance = 0;  // to the hunter, last frame
    Ref<SceneObject> Target;
    Ref<NavAgent> navAgent;
    Ref<AnimalBehaviour> animalAI;

    void onBegin() override;
    void onFrame() override;

  private:
    Ref<SceneObject> hunter_;
};

}  // namespace ws
