// Animator: a state machine over clips, driven by named triggers and float parameters.
//
// Its `controller` field describes the machine:
//
//   "Animator": {"controller": {
//     "parameters": {"speed": 0},                       // floats and their starting values
//     "entry": "Idle",                                  // defaults to the first state
//     "states": [
//       {"name": "Idle", "clip": "animclip:dog_idle"},
//       {"name": "Run", "clip": "animclip:dog_run", "speed": 1.4},
//       {"name": "Attack", "clip": {"length": 1, "curves": [...]}}   // inline clips take the state name
//     ],
//     "transitions": [
//       {"from": "Idle", "to": "Run", "when": [{"parameter": "speed", "greater": 0.1}], "fade": 0.2},
//       {"from": "Run", "to": "Idle", "when": [{"parameter": "speed", "less": 0.1}]},
//       {"from": "*", "to": "Attack", "trigger": "Attack", "fade": 0.1},  // "*": from any state
//       {"from": "Attack", "to": "Idle", "exitTime": 0.9}                // normalised time of "from"
//     ]
//   }}
//
// A transition fires when all it names hold: its trigger is set, every float condition is true, and
// the state has played past its exit time. Each frame the first transition that fires wins, those
// from any state first, then the others in file order; it cross-fades over `fade` seconds (default
// 0.25) and consumes its trigger. A trigger stays set until a transition consumes it or it is reset.
// Any-state transitions never lead back into the state that is playing. The machine restarts at its
// entry state whenever it is activated; parameters keep their values.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/clip_player.h"
#include "platform/core/component.h"
#include "platform/core/json_fwd.h"

namespace ws {

template <class T>
class TypeBuilder;

struct AnimatorCondition {
    std::string parameter;
    bool greater = true;  // greater than the threshold; otherwise less than it
    float threshold = 0;
};

struct AnimatorTransition {
    bool fromAny = false;
    std::string from, to;
    std::string trigger;  // empty: none needed
    std::vector<AnimatorCondition> conditions;
    float fadeSeconds = 0.25f;
    float exitTime = -1;  // normalised time of `from`; below 0: none needed
};

struct AnimatorStateDef {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
};

struct AnimatorController {
    std::string entry;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<std::pair<std::string, float>> floats;  // every float parameter and its start value
    std::vector<std::string> triggers;                  // every trigger a transition names
    std::shared_ptr<const Json> source;                 // as read, written back for the driver
};

template <>
struct Codec<AnimatorController> {
    static const char* kind() { return "an animator controller {states, transitions, parameters, entry}"; }
    static void read(const Json& j, AnimatorController& v, ReadContext& c);
    static void write(const AnimatorController& v, Json& out);
};

class Animator : public Component {
  public:
    AnimatorController controller;
    float speed = 1;  // playback rate of every state

    static void reflect(TypeBuilder<Animator>& t);

    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;  // 0 for an unknown name

    const std::string& currentState() const { return current_; }
    // Normalised time played in the current state since it was entered; it goes past 1 as a
    // looping state repeats.
    float normalizedTime() const { return stateTime_; }
    bool isInTransition() const;
    AnimationState* state(std::string_view name) const { return player_.state(name); }

    // One frame of `seconds` of game time; the anim system calls it.
    void update(float seconds);

    void onCreate() override;
    void onActivate() override;

  private:
    void enter(const std::string& name, float fadeSeconds);
    bool fires(const AnimatorTransition& t) const;
    void warnOnce(const std::string& what);
    void opSetTrigger(const std::string& name) { setTrigger(name); }
    void opResetTrigger(const std::string& name) { resetTrigger(name); }

    ClipPlayer player_;
    std::string current_;
    float stateTime_ = 0;
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::string> setTriggers_;
    std::vector<std::string> warned_;
};

}  // namespace ws
