/*
 * Moves and turns transforms over time. The static Tween calls pack target, duration and easing
 * into a Spec and hand it to the TweenSystem of the object's scene, which records the starting
 * pose and keeps the entry in running_. lateFrame() advances the entries, writes the eased pose
 * and, on the last step, the target itself. Replacing or cancelling just marks an entry finished;
 * lateFrame() erases it, then runs the callbacks of completed tweens.
 */
#include "platform/anim/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/core/scene_object.h"

namespace ws {

float ease(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float pi = std::numbers::pi_v<float>;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // The halves meet at 0.5, where both give 0.5; at 0.75 the second gives 1 - 2 * 0.0625
            // = 0.875.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::InSine:
            return 1 - std::cos(t * pi / 2);
        case Ease::OutSine:
            return std::sin(t * pi / 2);
        case Ease::InOutSine:
            return 0.5f * (1 - std::cos(t * pi));
        case Ease::OutBack: {
            // c3 has to be c1 + 1 for the curve to start at 0: at t = 0, u is -1 and the sum is 1
            // - c3 + c1. At t = 0.5 it is already about 1.09, so callers must accept values above
            // 1.
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            const float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    // Reached by a value outside the enum, which is treated as linear.
    return t;
}

// [SECTION] Tween front end

namespace {

// Throws rather than returning null, so a tween that could never run is noticed where it is
// started.
TweenSystem& systemOf(Transform& t) {
    TweenSystem* s = t.object().scene().system<TweenSystem>();
    if (!s)
        throw std::logic_error("tweens need the anim scene systems (installAnim) in scene " +
                               t.object().scene().name());
    return *s;
}

void startTween(Transform& t, TweenSystem::Kind kind, const vec3& v, const quat& q, float seconds, Ease e,
                Tween::Done done, const vec3& up = kUp) {
    // The braces fill Spec by position, so this order must match the order of its fields.
    systemOf(t).start(t, {kind, v, q, up, seconds, e, std::move(done)});
}

}  // namespace

void Tween::move(Transform& t, const vec3& target, float seconds, Ease e, Done done) {
    startTween(t, TweenSystem::Kind::Move, target, {}, seconds, e, std::move(done));
}
void Tween::moveLocal(Transform& t, const vec3& target, float seconds, Ease e, Done done) {
    startTween(t, TweenSystem::Kind::MoveLocal, target, {}, seconds, e, std::move(done));
}
void Tween::rotate(Transform& t, const quat& target, float seconds, Ease e, Done done) {
    // The target is both an end of the slerp and the value written on the last step, so it has to
    // be of unit length.
    startTween(t, TweenSystem::Kind::Rotate, {}, glm::normalize(target), seconds, e, std::move(done));
}
void Tween::rotate(Transform& t, const vec3& eulerDegrees, float seconds, Ease e, Done done) {
    // A quaternion holds no count of turns, so a target of 360 degrees from no rotation does not
    // spin the object.
    rotate(t, quatFromEuler(eulerDegrees), seconds, e, std::move(done));
}
void Tween::rotateLocal(Transform& t, const quat& target, float seconds, Ease e, Done done) {
    startTween(t, TweenSystem::Kind::RotateLocal, {}, glm::normalize(target), seconds, e, std::move(done));
}
void Tween::rotateLocal(Transform& t, const vec3& eulerDegrees, float seconds, Ease e, Done done) {
    rotateLocal(t, quatFromEuler(eulerDegrees), seconds, e, std::move(done));
}
void Tween::lookAt(Transform& t, const vec3& point, float seconds, Ease e, Done done, const vec3& up) {
    startTween(t, TweenSystem::Kind::LookAt, point, {}, seconds, e, std::move(done), up);
}

void Tween::cancel(SceneObject& o) {
    // Without a tween system nothing can be running, so this does nothing instead of throwing.
    if (TweenSystem* s = o.scene().system<TweenSystem>()) s->cancel(o);
}

bool Tween::isTweening(const SceneObject& o) {
    const TweenSystem* s = o.scene().system<TweenSystem>();
    return s && s->isTweening(o);
}

// [SECTION] TweenSystem

bool TweenSystem::sameChannel(Kind a, Kind b) {
    // Kinds that are not positional all count as rotation, so world and local tweens of the same
    // sort replace each other too.
    auto positional = [](Kind k) { return k == Kind::Move || k == Kind::MoveLocal; };
    return positional(a) == positional(b);
}

void TweenSystem::start(Transform& t, Spec spec) {
    SceneObject& o = t.object();
    for (Running& r : running_)
        if (!r.finished && r.object == &o && sameChannel(r.spec.kind, spec.kind)) r.finished = true;
    Running r{Ref<SceneObject>(&o), std::move(spec)};
    // The start is read from the transform as it is now, so a tween that replaces another halfway
    // from 0 to 10 sets out from 5 without a jump. World kinds read world values and local kinds
    // local ones, to match what apply() writes.
    switch (r.spec.kind) {
        case Kind::Move:
            r.fromV = t.position();
            break;
        case Kind::MoveLocal:
            r.fromV = t.localPosition();
            break;
        case Kind::Rotate:
        case Kind::LookAt:
            r.fromQ = t.rotation();
            break;
        case Kind::RotateLocal:
            r.fromQ = t.localRotation();
            break;
    }
    running_.push_back(std::move(r));
}

void TweenSystem::cancel(const SceneObject& o) {
    for (Running& r : running_)
        if (r.object == &o) r.finished = true;
}

bool TweenSystem::isTweening(const SceneObject& o) const {
    return std::any_of(running_.begin(), running_.end(),
                       [&](const Running& r) { return !r.finished && r.object == &o; });
}

// k is the eased fraction; with OutBack it goes above 1, and the mix then passes the target for a
// while.
void TweenSystem::apply(Transform& t, const Running& r, float k) {
    switch (r.spec.kind) {
        case Kind::Move:
            t.setPosition(glm::mix(r.fromV, r.spec.v, k));
            break;
        case Kind::MoveLocal:
            t.setLocalPosition(glm::mix(r.fromV, r.spec.v, k));
            break;
        case Kind::Rotate:
            t.setRotation(glm::slerp(r.fromQ, r.spec.q, k));
            break;
        case Kind::RotateLocal:
            t.setLocalRotation(glm::slerp(r.fromQ, r.spec.q, k));
            break;
        case Kind::LookAt: {
            const vec3 dir = r.spec.v - t.position();
            // With the object practically on the point there is no direction to face, so the
            // rotation is left as it is for this step.
            if (glm::length(dir) > 1e-6f) t.setRotation(glm::slerp(r.fromQ, lookRotation(dir, r.spec.up), k));
            break;
        }
    }
}

// Writes the target directly, since mixing at k = 1 could miss it by rounding. A look-at is worked
// out afresh from the object's present position.
void TweenSystem::applyEnd(Transform& t, const Running& r) {
    switch (r.spec.kind) {
        case Kind::Move:
            t.setPosition(r.spec.v);
            break;
        case Kind::MoveLocal:
            t.setLocalPosition(r.spec.v);
            break;
        case Kind::Rotate:
            t.setRotation(r.spec.q);
            break;
        case Kind::RotateLocal:
            t.setLocalRotation(r.spec.q);
            break;
        case Kind::LookAt:
            t.lookAt(r.spec.v, r.spec.up);
            break;
    }
}

void TweenSystem::lateFrame(float seconds) {
    // Float frame times summed over hundreds of slow-motion frames miss the duration by rounding;
    // a tween this close to its end is at its end.
    constexpr double kEndSlack = 1e-6;
    std::vector<Tween::Done> completed;
    for (Running& r : running_) {
        if (r.finished) continue;
        SceneObject* o = r.object.get();
        if (!o) {
            r.finished = true;
            continue;
        }
        r.elapsed += seconds;
        Transform& t = o->transform();
        // A duration of 0 or less ends here on the first step, which also keeps the division below
        // from seeing a zero.
        if (r.elapsed + kEndSlack >= r.spec.seconds) {
            applyEnd(t, r);
            r.finished = true;
            // The callback is moved out because its entry is erased before it is called.
            if (r.spec.done) completed.push_back(std::move(r.spec.done));
        } else {
            apply(t, r, ease(r.spec.ease, static_cast<float>(r.elapsed / r.spec.seconds)));
        }
    }
    std::erase_if(running_, [](const Running& r) { return r.finished; });
    // Callbacks may start or cancel tweens, and starting one can reallocate running_, so they wait
    // until the loop over it is done. A tween started here first advances in the next lateFrame().
    for (auto& done : completed) done();
}

}  // namespace ws
