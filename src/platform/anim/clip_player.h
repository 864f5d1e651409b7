// The clip player shared by Animation and Animator: named states over clips, cross-fades by weight,
// sampling the blended pose onto the animated object's children, and clip events.
//
// All states share one layer: playing a state stops the others, and a cross-fade fades them out
// unless told to leave them playing. Where several states animate the same property, the values are
// averaged by weight, so a cross-fade from A to B moves smoothly from A's pose to B's. Events fire
// only for states played forward that are not fading out.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/anim_clip.h"
#include "platform/core/object.h"

namespace ws {

class SceneObject;

class AnimationState {
  public:
    AnimationState(std::string name, std::shared_ptr<AnimationClip> clip)
        : clip(std::move(clip)), wrapMode(this->clip->wrapMode), name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;       // playback rate; negative plays backwards (no events then)
    float weight = 0;      // blend weight, 0..1; cross-fades move it
    bool enabled = false;  // playing
    float time = 0;        // seconds into the clip; loops wrap it into [0, length)
    WrapMode wrapMode;     // from the clip; may be changed per state

    float length() const { return clip->length; }
    // time / length: 0..1 over one pass (a looping state wraps back to 0).
    float normalizedTime() const { return clip->length > 0 ? time / clip->length : 0.0f; }
    void setNormalizedTime(float t) { time = t * clip->length; }

  private:
    friend class ClipPlayer;
    std::string name_;
    float targetWeight_ = 0;
    float fadeRate_ = 0;      // weight per second; 0 = no fade running
    bool stopAtEnd_ = false;  // a Once state reached its end this frame: stop after sampling
    bool bound_ = false;
    struct Binding {
        size_t channel;
        const ClipCurve* curve;
    };
    std::vector<Binding> bindings_;
};

class ClipPlayer {
  public:
    // A state named `name` playing `clip`; replaces the clip of an existing state of that name.
    AnimationState& addState(std::string name, std::shared_ptr<AnimationClip> clip);
    AnimationState* state(std::string_view name) const;
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

    // Starts `name` at full weight and stops every other state; a state already playing goes on
    // from where it is. False when there is no such state.
    bool play(std::string_view name);
    // Fades `name` in over `fadeSeconds` (starting it from 0 if it was stopped); with stopAllOthers
    // the other states fade out over the same time and stop when their weight reaches 0.
    bool crossFade(std::string_view name, float fadeSeconds, bool stopAllOthers = true);
    void stop();                       // every state, rewound
    void stop(std::string_view name);  // one state, rewound
    bool isPlaying(std::string_view name) const;
    bool isPlaying() const;  // any state

    // Advances playing states by `seconds` of game time, samples the blended pose onto `owner`
    // (the animated object) and its children, then calls the events passed on the way.
    void update(SceneObject& owner, float seconds);

  private:
    struct Channel {
        Ref<SceneObject> target;
        ClipProperty property;
        std::string path;
    };
    struct Pending {
        std::string op;
        Arg arg;
        const AnimationClip* clip;
    };
    void bind(SceneObject& owner, AnimationState& s);
    void stopState(AnimationState& s);
    // Events of s with from <= time < to (or <= to with throughEnd).
    void collectEvents(const AnimationState& s, float from, float to, bool throughEnd);
    void sampleAndApply();
    void fire(SceneObject& owner, const Pending& e);

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<Channel> channels_;
    std::vector<Pending> pending_;
    std::vector<std::string> warned_;  // problems already reported, reported once
    // Per-channel blend scratch, kept to avoid allocating every frame.
    struct Blend {
        float weight = 0;
        vec3 v{0.0f};
        quat q{1, 0, 0, 0};
        float activeWeight = -1;
        bool active = false;
    };
    std::vector<Blend> blend_;
};

}  // namespace ws
