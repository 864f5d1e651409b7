// Tweens: move, rotate or turn an object toward a point over a duration of game time.
//
//   Tween::move(cam.transform(), endPoint, 0.045f);
//   Tween::rotate(cam.transform(), vec3(0, 0, 0), 2.0f, Ease::InOutSine, [&] { ... });
//   Tween::lookAt(cam.transform(), bullet.position(), 0.01f);
//
// Tweens advance in the scene's late step (after animations) by the frame's scaled time, so they
// stretch with the time scale. On the step that completes the duration the transform is given the
// target exactly, then the completion callback runs. An object has at most one position tween and
// one rotation tween (rotate and lookAt share it): starting another replaces the running one
// without calling its callback. A tween whose object is removed stops silently.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace ws {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack,  // overshoots a little, then settles
};

// Maps linear progress t in [0, 1] to eased progress (0 at 0, 1 at 1).
float ease(Ease e, float t);

class Tween {
  public:
    using Done = std::function<void()>;
    static constexpr Ease kDefaultEase = Ease::InOutQuad;

    // World position.
    static void move(Transform& t, const vec3& target, float seconds, Ease e = kDefaultEase, Done done = {});
    static void moveLocal(Transform& t, const vec3& target, float seconds, Ease e = kDefaultEase,
                          Done done = {});
    // World rotation, the shortest way; Euler targets are degrees.
    static void rotate(Transform& t, const quat& target, float seconds, Ease e = kDefaultEase,
                       Done done = {});
    static void rotate(Transform& t, const vec3& eulerDegrees, float seconds, Ease e = kDefaultEase,
                       Done done = {});
    static void rotateLocal(Transform& t, const quat& target, float seconds, Ease e = kDefaultEase,
                            Done done = {});
    static void rotateLocal(Transform& t, const vec3& eulerDegrees, float seconds, Ease e = kDefaultEase,
                            Done done = {});
    // Turns the forward axis toward a world point, up as close to `up` as it can be. The facing is
    // worked out again every step, so it still ends on the point if the object moves meanwhile.
    static void lookAt(Transform& t, const vec3& point, float seconds, Ease e = kDefaultEase, Done done = {},
                       const vec3& up = kUp);

    static void cancel(SceneObject& o);
    static bool isTweening(const SceneObject& o);
};

// The scene system that runs the tweens of its scene.
class TweenSystem : public SceneSystem {
  public:
    enum class Kind { Move, MoveLocal, Rotate, RotateLocal, LookAt };
    struct Spec {
        Kind kind;
        vec3 v{0.0f};  // position target, or the look-at point
        quat q{1, 0, 0, 0};
        vec3 up = kUp;
        float seconds = 0;
        Ease ease = Tween::kDefaultEase;
        Tween::Done done;
    };

    void start(Transform& t, Spec spec);
    void cancel(const SceneObject& o);
    bool isTweening(const SceneObject& o) const;

    void lateFrame(float seconds) override;

  private:
    struct Running {
        Ref<SceneObject> object;
        Spec spec;
        vec3 fromV{0.0f};
        quat fromQ{1, 0, 0, 0};
        double elapsed = 0;
        bool finished = false;
    };
    static bool sameChannel(Kind a, Kind b);
    static void apply(Transform& t, const Running& r, float k);
    static void applyEnd(Transform& t, const Running& r);

    std::vector<Running> running_;
};

}  // namespace ws
