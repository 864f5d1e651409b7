/*
 * Advances weighted clip states, blends their curves and writes the result to the animated object
 * and its children. update() carries a frame through: it binds a state on first use, moves fades
 * and clocks, collects events, samples the pose, stops finished states and calls the events last.
 * play() and crossFade() change state fields alone, so the pose follows at the next update(). The
 * states of a player share one list of channels, which is how two clips come to blend on the same
 * property.
 */
#include "platform/anim/clip_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/scene_object.h"

namespace ws {

namespace {
// A frame longer than this many passes of a looping clip calls each event at most this often.
constexpr int kMaxLoopsPerUpdate = 4;
}  // namespace

AnimationState& ClipPlayer::addState(std::string name, std::shared_ptr<AnimationClip> clip) {
    if (AnimationState* s = state(name)) {
        s->clip = std::move(clip);
        s->wrapMode = s->clip->wrapMode;
        // The bindings point into the old clip's curves, so they have to go with it; the next
        // update() binds the new clip. Time, weight and the enabled flag stay, so a playing state
        // goes on with the new clip.
        s->bound_ = false;
        s->bindings_.clear();
        return *s;
    }
    // States are held by pointer, so references handed out earlier stay valid when the vector
    // grows.
    states_.push_back(std::make_unique<AnimationState>(std::move(name), std::move(clip)));
    return *states_.back();
}

AnimationState* ClipPlayer::state(std::string_view name) const {
    for (auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

// Clears the fade and end marks as well as the weight, so nothing left over can act on a later
// start. Speed, wrap mode and bindings stay, and a restart needs no new bind.
void ClipPlayer::stopState(AnimationState& s) {
    s.enabled = false;
    s.weight = 0;
    s.targetWeight_ = 0;
    s.fadeRate_ = 0;
    s.time = 0;
    s.stopAtEnd_ = false;
}

bool ClipPlayer::play(std::string_view name) {
    AnimationState* s = state(name);
    if (!s) return false;
    for (auto& o : states_)
        if (o.get() != s) stopState(*o);
    // The time is left alone: a running state goes on, and a start time set on a stopped state is
    // kept, where crossFade() would reset it to 0.
    s->enabled = true;
    s->weight = s->targetWeight_ = 1;
    s->fadeRate_ = 0;
    return true;
}

bool ClipPlayer::crossFade(std::string_view name, float fadeSeconds, bool stopAllOthers) {
    AnimationState* s = state(name);
    if (!s) return false;
    if (fadeSeconds <= 0 && stopAllOthers) return play(name);
    if (!s->enabled) {
        s->enabled = true;
        s->time = 0;
        s->weight = 0;
    }
    // Weight per second: a fade of 0.25 s gives 4, so a state already at weight 0.5 reaches 1
    // after 0.125 s.
    const float rate = fadeSeconds > 0 ? 1.0f / fadeSeconds : 0.0f;
    s->targetWeight_ = 1;
    // A zero-length fade gets here when the others are to keep playing. Rate 0 means no fade is
    // running, so without this jump a newly started state would stay at weight 0.
    if (rate == 0) s->weight = 1;
    s->fadeRate_ = s->weight < 1 ? rate : 0;
    if (stopAllOthers)
        for (auto& o : states_) {
            if (o.get() == s || !o->enabled) continue;
            // A state without weight adds nothing to the pose, so it is stopped at once. The
            // others keep their present weight and fall at the common rate: with a 0.5 s fade, one
            // at 0.4 is gone after 0.2 s.
            if (o->weight <= 0) {
                stopState(*o);
            } else {
                o->targetWeight_ = 0;
                o->fadeRate_ = rate;
            }
        }
    return true;
}

void ClipPlayer::stop() {
    for (auto& s : states_) stopState(*s);
}

void ClipPlayer::stop(std::string_view name) {
    if (AnimationState* s = state(name)) stopState(*s);
}

bool ClipPlayer::isPlaying(std::string_view name) const {
    AnimationState* s = state(name);
    return s && s->enabled;
}

bool ClipPlayer::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](auto& s) { return s->enabled; });
}

// Gives each curve whose target is found an index into channels_, adding a channel when no state
// has used that path and property yet. Channels are never removed or reordered here, because other
// states hold indexes into them.
void ClipPlayer::bind(SceneObject& owner, AnimationState& s) {
    s.bindings_.clear();
    for (const ClipCurve& c : s.clip->curves) {
        size_t ch = 0;
        while (ch < channels_.size() &&
               !(channels_[ch].path == c.path && channels_[ch].property == c.property))
            ++ch;
        if (ch == channels_.size()) {
            SceneObject* target = &owner;
            if (!c.path.empty()) {
                Transform* t = owner.transform().find(c.path);
                if (!t) {
                    // warned_ also holds the keys made in fire(); the prefix keeps the two kinds
                    // apart.
                    const std::string key = "path|" + s.clip->name + "|" + c.path;
                    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
                        warned_.push_back(key);
                        logWarning("anim",
                                   "animation clip \"%s\": %s has no child \"%s\"; that curve is skipped",
                                   s.clip->name.c_str(), owner.transform().path().c_str(), c.path.c_str());
                    }
                    continue;
                }
                target = &t->object();
            }
            channels_.push_back({Ref<SceneObject>(target), c.property, c.path});
        }
        s.bindings_.push_back({ch, &c});
    }
    // Set even when curves were skipped, so a missing child is not searched for again until
    // addState() replaces the clip.
    s.bound_ = true;
}

// The range is half open so that an event on the border of two frames is taken once: with steps
// 0.2 to 0.5 and 0.5 to 0.8, an event at 0.5 belongs to the second. throughEnd closes the range
// for the end of a clip, which has no following step.
void ClipPlayer::collectEvents(const AnimationState& s, float from, float to, bool throughEnd) {
    for (const ClipEvent& e : s.clip->events)
        if (e.time >= from && (e.time < to || (throughEnd && e.time <= to)))
            pending_.push_back({e.op, e.arg, s.clip.get()});
}

void ClipPlayer::update(SceneObject& owner, float seconds) {
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        if (!s.enabled) continue;
        if (!s.bound_) bind(owner, s);

        if (s.fadeRate_ > 0) {
            s.weight = moveTowards(s.weight, s.targetWeight_, s.fadeRate_ * seconds);
            if (s.weight == s.targetWeight_) {
                s.fadeRate_ = 0;
                // A state that has faded out is stopped before sampling and adds nothing to this
                // frame.
                if (s.targetWeight_ <= 0) {
                    stopState(s);
                    continue;
                }
            }
        }

        const float len = s.length();
        const float step = seconds * s.speed;
        const float prev = s.time;
        float next = prev + step;
        // Events belong to the states being played, not to those fading out.
        const bool events = step > 0 && s.targetWeight_ > 0;
        if (s.wrapMode == WrapMode::Loop && len > 0) {
            if (events) {
                float from = prev;
                int loops = 0;
                // With length 1, time 0.8 and step 0.5, this collects 0.8 to 1, then the call
                // after the loop collects 0 to 0.3. From 0 to 6.5 it collects four passes and
                // leaves 2.5; fmod drops the two whole passes left, without events, and the time
                // becomes 0.5.
                while (next >= len && loops < kMaxLoopsPerUpdate) {
                    collectEvents(s, from, len, false);
                    from = 0;
                    next -= len;
                    ++loops;
                }
                collectEvents(s, from, std::fmod(next, len), false);
            }
            next = std::fmod(next, len);
            // fmod keeps the sign of its first argument, so backward play needs the shift: length
            // 2, time 0.5 and step -1 give -0.5, then 1.5.
            if (next < 0) next += len;
            s.time = next;
        } else if (next >= len) {
            // A state that is not Once rests at the end, and prev < len keeps its last event from
            // being called every frame. A Once state is stopped in this same update, so it needs
            // no such guard, and a clip of length 0 still gets its events called.
            if (events && (prev < len || s.wrapMode == WrapMode::Once)) collectEvents(s, prev, len, true);
            s.time = len;
            // Stopping here would zero the weight, and sampleAndApply() would then leave out the
            // final pose.
            if (s.wrapMode == WrapMode::Once) s.stopAtEnd_ = true;
        } else if (next <= 0 && step < 0) {
            // Backward play ends at 0, so a Once state played backwards needs its time set above 0
            // first. The test on step keeps a state held at 0 by speed 0 from counting as
            // finished.
            s.time = 0;
            if (s.wrapMode == WrapMode::Once) s.stopAtEnd_ = true;
        } else {
            if (events) collectEvents(s, prev, next, false);
            s.time = next;
        }
    }

    sampleAndApply();

    // Runs before the events, so a handler that plays the same state again starts it from 0 and is
    // not undone by this stop.
    for (auto& s : states_)
        if (s->stopAtEnd_) stopState(*s);

    if (pending_.empty()) return;
    // Handlers may play other states or fire more events; work on a copy.
    std::vector<Pending> due;
    due.swap(pending_);
    for (const Pending& e : due) fire(owner, e);
}

// Gathers weighted samples per channel over the states, then divides by the total weight and
// writes to the targets. Because of that division, a lone state fading in shows its full pose from
// its first weighted frame.
void ClipPlayer::sampleAndApply() {
    blend_.assign(channels_.size(), Blend{});
    bool any = false;
    for (auto& sp : states_) {
        const AnimationState& s = *sp;
        if (!s.enabled || s.weight <= 0) continue;
        // Callers can set the time directly, so it may lie outside the clip.
        const float t = std::clamp(s.time, 0.0f, s.length());
        const float w = s.weight;
        for (const auto& b : s.bindings_) {
            Blend& acc = blend_[b.channel];
            const ClipCurve& c = *b.curve;
            switch (c.property) {
                case ClipProperty::LocalPosition:
                case ClipProperty::LocalScale:
                    // Summed here and divided later: 10 at weight 0.3 and 2 at weight 0.1 give 3.2
                    // / 0.4 = 8.
                    acc.v += c.sampleVec(t) * w;
                    break;
                case ClipProperty::LocalRotation: {
                    const quat q = c.sampleRotation(t);
                    // A running average: weights 0.75 and then 0.25 turn a quarter of the way to
                    // the second rotation. With three or more states the result depends on their
                    // order.
                    acc.q = acc.weight == 0 ? q : glm::slerp(acc.q, q, w / (acc.weight + w));
                    break;
                }
                case ClipProperty::Active:
                    // On and off cannot be averaged, so the heaviest state decides; on a tie the
                    // earlier one in states_ wins.
                    if (w > acc.activeWeight) {
                        acc.activeWeight = w;
                        acc.active = c.sampleActive(t);
                    }
                    break;
            }
            acc.weight += w;
            any = true;
        }
    }
    if (!any) return;
    for (size_t i = 0; i < channels_.size(); ++i) {
        const Blend& acc = blend_[i];
        SceneObject* o = channels_[i].target.get();
        // A channel that no playing state drives keeps its last value.
        if (acc.weight <= 0 || !o) continue;
        Transform& t = o->transform();
        // Unchanged values are not written back, so resting poses do not look like motion to the
        // systems that watch transform versions.
        switch (channels_[i].property) {
            case ClipProperty::LocalPosition: {
                const vec3 v = acc.v / acc.weight;
                if (v != t.localPosition()) t.setLocalPosition(v);
                break;
            }
            case ClipProperty::LocalScale: {
                const vec3 v = acc.v / acc.weight;
                if (v != t.localScale()) t.setLocalScale(v);
                break;
            }
            case ClipProperty::LocalRotation: {
                const quat q = glm::normalize(acc.q);
                if (q != t.localRotation()) t.setLocalRotation(q);
                break;
            }
            case ClipProperty::Active:
                o->setActive(acc.active);
                break;
        }
    }
}

// Looks for a component that has the operation before sending, so that a misspelt event is
// reported, once per clip and operation, instead of vanishing silently.
void ClipPlayer::fire(SceneObject& owner, const Pending& e) {
    bool answered = false;
    for (auto& c : owner.components())
        if (!c->removed() && (c->type().findOp(e.op) || c->type().findSequence(e.op))) answered = true;
    if (!answered) {
        const std::string key = "op|" + e.clip->name + "|" + e.op;
        if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
            warned_.push_back(key);
            logWarning("anim", "animation clip \"%s\": no component of %s has the operation \"%s\"",
                       e.clip->name.c_str(), owner.transform().path().c_str(), e.op.c_str());
        }
        return;
    }
    owner.sendMessage(e.op, e.arg);
}

}  // namespace ws
