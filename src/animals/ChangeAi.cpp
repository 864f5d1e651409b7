/*
 * Measures the distance to the hunter each frame and, once it falls below max_followdistance,
 * spawns AggrasiveModel at the animal's position and rotation and destroys the animal. Health
 * passes between the two DamageManagers in between, so the order is spawn, copy, destroy.
 */
#include "animals/ChangeAi.h"

#include <algorithm>

#include "animals/DamageManager.h"
#include "animals/hunter.h"
#include "platform/kit/animal_behaviour.h"
#include "platform/nav/nav_agent.h"

namespace ws {

void ChangeAi::reflect(TypeBuilder<ChangeAi>& t) {
    t.field("AggrasiveModel", &ChangeAi::AggrasiveModel)
        .field("max_followdistance", &ChangeAi::max_followdistance)
        .field("distance", &ChangeAi::distance)
        .field("Target", &ChangeAi::Target)
        .field("navAgent", &ChangeAi::navAgent)
        .field("animalAI", &ChangeAi::animalAI);
}

void ChangeAi::onBegin() {
    navAgent = object().getComponent<NavAgent>();
    animalAI = object().getComponent<AnimalBehaviour>();
    Target = findHunter(scene(), hunter_);
}

void ChangeAi::onFrame() {
    Target = findHunter(scene(), hunter_);
    // The pending-removal check keeps an animal that was already replaced from spawning a second
    // model.
    if (!Target || object().removalPending()) return;
    distance = glm::distance(Target->transform().position(), transform().position());
    if (distance >= max_followdistance) return;
    if (navAgent && !navAgent->enabled()) navAgent->setEnabled(true);
    if (AggrasiveModel) {
        SceneObject& now = instantiate(*AggrasiveModel, transform().position(), transform().rotation());
        // The wounds go with it: a predator shot before it turned does not charge at full strength.
        const DamageManager* before = object().getComponent<DamageManager>();
        // The minimum can only lower the new model's health: 40 left against a model's 100 gives
        // 40, while 150 against 100 stays 100.
        if (DamageManager* after = now.getComponent<DamageManager>(); before && after)
            after->hp = std::min(after->hp, before->hp);
    }
    scene().destroy(object());
}

}  // namespace ws
