/*
 * Looks up AnimalBehaviour whenever the held reference is empty and destroys the object if the
 * lookup finds none.
 */
#include "animals/CheckAIWorking.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/kit/animal_behaviour.h"

namespace ws {

void CheckAIWorking::onFrame() {
    if (!behaviour_) behaviour_ = object().getComponent<AnimalBehaviour>();
    if (!behaviour_) scene().destroy(object());
}

}  // namespace ws
