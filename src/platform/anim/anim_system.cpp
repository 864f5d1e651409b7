#include "platform/anim/anim_system.h"

#include <algorithm>

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace ws {

namespace {

template <class T>
void addOnce(std::vector<Ref<T>>& list, T& c) {
    if (std::find(list.begin(), list.end(), &c) == list.end()) list.emplace_back(&c);
}

// The largest animal is a few metres long: an object this close outside the picture's edge may
// still show in it.
constexpr float kObjectRadius = 6.0f;

}  // namespace

// Updates the live entries, then forgets the ones that went inactive or away. Entries added while
// updating (an event activating another animated object) join this same pass. Far, unseen ones
// take turns to be posed, a few each frame.
template <class T>
void AnimationSystem::updateAll(std::vector<Ref<T>>& list, float seconds) {
    for (size_t i = 0; i < list.size(); ++i) {
        T* c = list[i].get();
        if (!c || !c->isActiveAndEnabled()) continue;
        const uint64_t interval = static_cast<uint64_t>(poseInterval(c->transform().position()));
        c->update(seconds, (frame_ + i) % interval == 0);
    }
    std::erase_if(list, [](const Ref<T>& r) { return !r || !r->isActiveAndEnabled(); });
}

int AnimationSystem::poseInterval(const vec3& p) const {
    // Without a camera there is no telling what is in view (tools, tests): everything is.
    if (views_.empty()) return 1;
    int interval = kUnseenPoseFrames;
    for (const View& v : views_) {
        const vec3 d = p - v.position;
        const float distance = glm::length(d);
        if (distance < kNearMetres) return 1;
        // Widened by the object's size at that distance.
        const float cosWiden =
            std::sqrt(1.0f - std::min(1.0f, kObjectRadius * kObjectRadius / (distance * distance)));
        const float sinWiden = kObjectRadius / distance;
        const float sinHalf = std::sqrt(std::max(0.0f, 1.0f - v.cosHalfAngle * v.cosHalfAngle));
        const float cosCone = v.cosHalfAngle * cosWiden - sinHalf * sinWiden;
        if (glm::dot(d, v.forward) >= distance * cosCone)
            interval = std::min(interval, distance < kFarMetres ? 2 : 4);
    }
    return interval;
}

void AnimationSystem::track(Animation& a) {
    addOnce(animations_, a);
}
void AnimationSystem::track(Animator& a) {
    addOnce(animators_, a);
}

void AnimationSystem::lateFrame(float seconds) {
    ++frame_;
    views_.clear();
    if (const Renderer* r = scene_->system<Renderer>())
        for (const Camera* c : r->cameras()) {
            if (!c->isActiveAndEnabled()) continue;
            const float tanV = std::tan(glm::radians(c->fieldOfView) * 0.5f), tanH = tanV * c->aspect();
            const float half = std::atan(std::sqrt(tanV * tanV + tanH * tanH));
            views_.push_back({c->transform().position(), c->transform().rotation() * kForward,
                              half >= glm::half_pi<float>() ? -1.0f : std::cos(half)});
        }
    updateAll(animations_, seconds);
    updateAll(animators_, seconds);
}

}  // namespace ws
