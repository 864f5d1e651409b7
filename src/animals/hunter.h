// The hunter, the one active object tagged "Player", as the predators look him up every frame: the
// last answer is kept while it still holds, so the look-up does not walk the scene each time.
#pragma once

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace ws {

inline SceneObject* findHunter(Scene& scene, Ref<SceneObject>& last) {
    if (last && last->activeInHierarchy() && !last->removalPending() && last->compareTag("Player"))
        return last.get();
    last = scene.findWithTag("Player");
    return last.get();
}

}  // namespace ws
