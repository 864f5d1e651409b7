/*
 * Sets the clip's speed before starting it; a body without a clip player, or without that clip, is
 * left as it is.
 */
#include "animals/dinoDie.h"

#include "platform/anim/animation.h"
#include "platform/core/scene_object.h"

namespace ws {

void dinoDie::reflect(TypeBuilder<dinoDie>& t) {
    t.field("anim", &dinoDie::anim);
}

void dinoDie::onBegin() {
    if (!anim) anim = object().getComponentInChildren<Animation>(true);
    if (!anim) return;
    if (AnimationState* s = anim->state("Death")) {
        s->speed = 0.5f;
        anim->play("Death");
    }
}

}  // namespace ws
