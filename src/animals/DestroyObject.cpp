/*
 * Looks for a clip player among the children when none is set and adjusts its clip's speed; the
 * removal is scheduled even when no player or clip is found.
 */
#include "animals/DestroyObject.h"

#include "platform/anim/animation.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace ws {

void DestroyObject::reflect(TypeBuilder<DestroyObject>& t) {
    t.field("anim", &DestroyObject::anim).field("animationSpeed", &DestroyObject::animationSpeed);
}

void DestroyObject::onBegin() {
    if (!anim) anim = object().getComponentInChildren<Animation>(true);
    if (anim)
        if (AnimationState* s = anim->state("deer_died")) s->speed = animationSpeed;
    scene().destroy(object(), 5.0f);
}

}  // namespace ws
