// Animation: the clip player component. Each clip in `clips` (and the default `clip`) becomes a state
// named after the clip; code may add more with addClip. The player advances once a frame in game
// time, after every onLateFrame and before tweens.
//
//   "Animation": {"clip": "animclip:rifle_idle",
//                 "clips": ["animclip:rifle_idle", "animclip:rifle_shoot", "animclip:rifle_bolt"],
//                 "playAutomatically": true}
//
// Operations for content bindings: "Play" (state name, or "" for the default clip), "CrossFade"
// (state name, default fade time), "Stop".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/clip_player.h"
#include "platform/core/component.h"

namespace ws {

template <class T>
class TypeBuilder;

class Animation : public Component {
  public:
    static constexpr float kDefaultFadeSeconds = 0.3f;

    std::shared_ptr<AnimationClip> clip;  // the default clip, played by play() and on activation
    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool playAutomatically = true;
    // Whether the object keeps animating while no camera sees it. Every player is evaluated today;
    // the flag is kept so that a visibility-culled player can skip work without changing content.
    bool animateWhenOffscreen = false;
    // Held, the player leaves the pose as it is and its game time adds up: the first frame it is
    // not held plays all of that time at once. For a model too far off, or too far out of sight, to
    // show the difference, sampled on some frames only.
    bool held = false;

    static void reflect(TypeBuilder<Animation>& t);

    // Adds (or re-clips) the state `name`; an empty name takes the clip's name.
    AnimationState& addClip(std::shared_ptr<AnimationClip> c, std::string name = {});
    AnimationState* state(std::string_view name) const { return player_.state(name); }
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return player_.states(); }

    // Plays the default clip's state (adding it if needed); false without a default clip.
    bool play();
    bool play(std::string_view name);
    bool crossFade(std::string_view name, float fadeSeconds = kDefaultFadeSeconds, bool stopAllOthers = true);
    // Plays `name` as soon as nothing else is playing (at once when nothing is).
    bool playQueued(std::string_view name);
    void stop() { player_.stop(); }
    void stop(std::string_view name) { player_.stop(name); }
    bool isPlaying(std::string_view name) const { return player_.isPlaying(name); }
    bool isPlaying() const { return player_.isPlaying(); }

    // One frame of `seconds` of game time; the anim system calls it.
    void update(float seconds);

    void onCreate() override;
    void onActivate() override;

  private:
    float unsampled_ = 0;  // game time since the clips were last sampled
    void opPlay(const std::string& name);
    void opCrossFade(const std::string& name);

    ClipPlayer player_;
    std::string queued_;
};

}  // namespace ws
