// The scene system that advances every active Animation and Animator once a frame, in game time.
//
// It runs in the frame's late step: after every onLateFrame, before tweens, so a tween that moves
// an animated object has the last word.
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace ws {

class Animation;
class Animator;

class AnimationSystem : public SceneSystem {
  public:
    // Called by the components when they become active; they drop out once inactive or removed.
    void track(Animation& a);
    void track(Animator& a);

    void lateFrame(float seconds) override;

    static AnimationSystem* of(Scene& s) { return s.system<AnimationSystem>(); }

  private:
    std::vector<Ref<Animation>> animations_;
    std::vector<Ref<Animator>> animators_;
};

}  // namespace ws
