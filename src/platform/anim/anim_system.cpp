#include "platform/anim/anim_system.h"

#include <algorithm>

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"

namespace ws {

namespace {

template <class T>
void addOnce(std::vector<Ref<T>>& list, T& c) {
    if (std::find(list.begin(), list.end(), &c) == list.end()) list.emplace_back(&c);
}

// Updates the live entries, then forgets the ones that went inactive or away. Entries added while
// updating (an event activating another animated object) join this same pass.
template <class T>
void updateAll(std::vector<Ref<T>>& list, float seconds) {
    for (size_t i = 0; i < list.size(); ++i) {
        T* c = list[i].get();
        if (c && c->isActiveAndEnabled()) c->update(seconds);
    }
    std::erase_if(list, [](const Ref<T>& r) { return !r || !r->isActiveAndEnabled(); });
}

}  // namespace

void AnimationSystem::track(Animation& a) {
    addOnce(animations_, a);
}
void AnimationSystem::track(Animator& a) {
    addOnce(animators_, a);
}

void AnimationSystem::lateFrame(float seconds) {
    updateAll(animations_, seconds);
    updateAll(animators_, seconds);
}

}  // namespace ws
