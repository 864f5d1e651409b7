// The scene system that advances every active Animation and Animator once a frame, in game time.
//
// It runs in the frame's late step: after every onLateFrame, before tweens, so a tween that moves
// an animated object has the last word.
//
// Posing is thinned out with distance: an animated object within kNearMetres of an enabled camera
// is posed every frame; further off it is posed every second frame while in some camera's view,
// every fourth beyond kFarMetres, and every kUnseenPoseFrames-th frame while outside every view.
// Its clips still advance, end and fire their events every frame, so nothing that plays by them
// changes; the bones merely wait, and with them whatever rides on the bones (a herd's hit zones),
// which costs the physics nothing while it stands still. With no camera at all, every frame.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace ws {

class Animation;
class Animator;

class AnimationSystem : public SceneSystem {
  public:
    explicit AnimationSystem(Scene& scene) : scene_(&scene) {}
    // Called by the components when they become active; they drop out once inactive or removed.
    void track(Animation& a);
    void track(Animator& a);

    void lateFrame(float seconds) override;

    static constexpr float kNearMetres = 60.0f;
    static constexpr float kFarMetres = 150.0f;
    static constexpr int kUnseenPoseFrames = 8;

    static AnimationSystem* of(Scene& s) { return s.system<AnimationSystem>(); }

  private:
    struct View {
        vec3 position, forward;
        float cosHalfAngle;  // of the cone around the camera's whole picture
    };
    template <class T>
    void updateAll(std::vector<Ref<T>>& list, float seconds);
    // Every how many frames an object at `p` is posed: 1, 2, 4 or kUnseenPoseFrames.
    int poseInterval(const vec3& p) const;

    std::vector<Ref<Animation>> animations_;
    std::vector<Ref<Animator>> animators_;
    Scene* scene_;
    std::vector<View> views_;  // this frame's cameras
    uint64_t frame_ = 0;
};

}  // namespace ws
