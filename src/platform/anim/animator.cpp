/*
 * Parses a controller description into checked tables and runs it as a state machine over a
 * ClipPlayer. The state names used by entry and transitions are checked while reading, so a
 * misspelt one fails at load. onCreate copies states and starting floats into the component,
 * onActivate enters the entry state, and update then picks a transition, plays the clips and
 * advances stateTime_. Triggers and floats set between updates are only stored; they take effect
 * when update calls fires.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cstdio>

#include "platform/anim/anim_system.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace ws {

// [SECTION] reading the controller

namespace {

void onlyKeys(const Json& obj, std::initializer_list<const char*> known, ReadContext& c) {
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; })) {
            ReadContext::Scope s(c, it.key());
            c.fail("a known field; \"" + it.key() + "\" is not one");
        }
}

// Leaves out untouched when the key is absent, so the caller's default stands. It also reads keys
// already known to be present, for the error position it records.
template <class T>
void readOptional(const Json& obj, const char* key, T& out, ReadContext& c) {
    if (!obj.contains(key)) return;
    ReadContext::Scope s(c, key);
    Codec<T>::read(obj[key], out, c);
}

bool hasState(const AnimatorController& v, const std::string& name) {
    return std::any_of(v.states.begin(), v.states.end(), [&](auto& s) { return s.name == name; });
}

AnimatorCondition readCondition(const Json& j, ReadContext& c) {
    // The == is true when both or neither of greater and less are given, so exactly one must be
    // present.
    if (!j.is_object() || !j.contains("parameter") || (j.contains("greater") == j.contains("less")))
        c.fail("a condition {\"parameter\": name, \"greater\" or \"less\": threshold}");
    onlyKeys(j, {"parameter", "greater", "less"}, c);
    AnimatorCondition cond;
    readOptional(j, "parameter", cond.parameter, c);
    cond.greater = j.contains("greater");
    readOptional(j, cond.greater ? "greater" : "less", cond.threshold, c);
    return cond;
}

}  // namespace

// Only source is written, so a controller built in code without one is written as null, and
// changes made to the other members after reading do not show.
void Codec<AnimatorController>::write(const AnimatorController& v, Json& out) {
    if (v.source)
        out = *v.source;
    else
        out = nullptr;
}

// Parts are read in the order they depend on: states before entry and transitions, which name
// them, and parameters before the conditions that may add to them. The result is built in out and
// moved to v at the end, so a failed read leaves v as it was.
void Codec<AnimatorController>::read(const Json& j, AnimatorController& v, ReadContext& c) {
    if (!j.is_object()) c.fail(std::string("an animator controller object, got ") + jsonKind(j));
    onlyKeys(j, {"parameters", "entry", "states", "transitions"}, c);
    AnimatorController out;
    out.source = std::make_shared<const Json>(j);

    if (j.contains("parameters")) {
        ReadContext::Scope s(c, "parameters");
        const Json& ps = j["parameters"];
        if (!ps.is_object()) c.fail("an object of float parameters and their starting values");
        for (auto it = ps.begin(); it != ps.end(); ++it) {
            ReadContext::Scope sp(c, it.key());
            float value = 0;
            Codec<float>::read(it.value(), value, c);
            out.floats.emplace_back(it.key(), value);
        }
    }

    {
        ReadContext::Scope s(c, "states");
        const Json& ss = j.contains("states") ? j["states"] : Json();
        if (!ss.is_array() || ss.empty()) c.fail("a non-empty list of states");
        for (size_t i = 0; i < ss.size(); ++i) {
            ReadContext::Scope si(c, i);
            const Json& sj = ss[i];
            if (!sj.is_object() || !sj.contains("name") || !sj.contains("clip"))
                c.fail("a state {\"name\": text, \"clip\": clip, \"speed\": optional rate}");
            onlyKeys(sj, {"name", "clip", "speed"}, c);
            AnimatorStateDef def;
            readOptional(sj, "name", def.name, c);
            if (hasState(out, def.name)) {
                ReadContext::Scope sn(c, "name");
                c.fail("a state name not used before; \"" + def.name + "\" is");
            }
            readOptional(sj, "speed", def.speed, c);
            // Works on a copy so that the state name can be filled in, which the clip loader
            // requires of inline clips, while j and source stay as written.
            Json clipSpec = sj["clip"];
            if (clipSpec.is_object() && !clipSpec.contains("name")) clipSpec["name"] = def.name;
            ReadContext::Scope sc(c, "clip");
            Codec<std::shared_ptr<AnimationClip>>::read(clipSpec, def.clip, c);
            if (!def.clip) c.fail("a clip");
            out.states.push_back(std::move(def));
        }
    }

    // The check above guarantees at least one state, so front() is valid.
    out.entry = out.states.front().name;
    readOptional(j, "entry", out.entry, c);
    if (!hasState(out, out.entry)) {
        ReadContext::Scope s(c, "entry");
        c.fail("the name of a state; \"" + out.entry + "\" is not one");
    }

    if (j.contains("transitions")) {
        ReadContext::Scope s(c, "transitions");
        const Json& ts = j["transitions"];
        if (!ts.is_array()) c.fail(std::string("a list of transitions, got ") + jsonKind(ts));
        for (size_t i = 0; i < ts.size(); ++i) {
            ReadContext::Scope si(c, i);
            const Json& tj = ts[i];
            if (!tj.is_object() || !tj.contains("from") || !tj.contains("to"))
                c.fail("a transition {\"from\": state or \"*\", \"to\": state, ...}");
            onlyKeys(tj, {"from", "to", "trigger", "when", "fade", "exitTime"}, c);
            AnimatorTransition t;
            readOptional(tj, "from", t.from, c);
            readOptional(tj, "to", t.to, c);
            t.fromAny = t.from == "*";
            for (const char* key : {"from", "to"}) {
                const std::string& name = std::string(key) == "from" ? t.from : t.to;
                if ((std::string(key) == "to" || !t.fromAny) && !hasState(out, name)) {
                    ReadContext::Scope sk(c, key);
                    c.fail("the name of a state; \"" + name + "\" is not one");
                }
            }
            readOptional(tj, "trigger", t.trigger, c);
            readOptional(tj, "fade", t.fadeSeconds, c);
            readOptional(tj, "exitTime", t.exitTime, c);
            if (tj.contains("when")) {
                ReadContext::Scope sw(c, "when");
                const Json& ws = tj["when"];
                if (!ws.is_array()) c.fail(std::string("a list of conditions, got ") + jsonKind(ws));
                for (size_t k = 0; k < ws.size(); ++k) {
                    ReadContext::Scope sk(c, k);
                    t.conditions.push_back(readCondition(ws[k], c));
                    const std::string& p = t.conditions.back().parameter;
                    // A parameter used only in a condition is added with a start value of 0, so
                    // setFloat accepts it; a "less": 0.1 condition on it holds from the start.
                    if (std::none_of(out.floats.begin(), out.floats.end(),
                                     [&](auto& f) { return f.first == p; }))
                        out.floats.emplace_back(p, 0.0f);
                }
            }
            if (t.trigger.empty() && t.conditions.empty() && t.exitTime < 0)
                c.fail(
                    "a transition with a trigger, conditions (\"when\") or an exit time; this one would fire "
                    "at once");
            // Each trigger is listed once; setTrigger accepts only names in this list.
            if (!t.trigger.empty() &&
                std::find(out.triggers.begin(), out.triggers.end(), t.trigger) == out.triggers.end())
                out.triggers.push_back(t.trigger);
            out.transitions.push_back(std::move(t));
        }
    }
    // Transitions from any state are looked at first.
    std::stable_partition(out.transitions.begin(), out.transitions.end(),
                          [](const AnimatorTransition& t) { return t.fromAny; });
    v = std::move(out);
}

// [SECTION] the machine

void Animator::reflect(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .op("SetTrigger", &Animator::opSetTrigger)
        .op("ResetTrigger", &Animator::opResetTrigger);
}

// floats_ is a working copy: setFloat changes it and leaves the controller's starting values
// alone. A controller assigned later does not reach floats_ or the player's states.
void Animator::onCreate() {
    for (const AnimatorStateDef& d : controller.states) player_.addState(d.name, d.clip).speed = d.speed;
    floats_ = controller.floats;
}

// Triggers set before activation are kept, so one can fire in the first update.
void Animator::onActivate() {
    if (AnimationSystem* s = AnimationSystem::of(scene())) s->track(*this);
    if (controller.states.empty()) return;
    player_.stop();
    enter(controller.entry, 0);
}

// current_ and stateTime_ must change together with the player, because fires judges both against
// the state just entered.
void Animator::enter(const std::string& name, float fadeSeconds) {
    current_ = name;
    stateTime_ = 0;
    player_.crossFade(name, fadeSeconds, true);
}

// The message text is the key, so a bad name set every frame is logged once per component.
void Animator::warnOnce(const std::string& what) {
    if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
    warned_.push_back(what);
    logWarning("anim", "Animator on %s: %s", transform().path().c_str(), what.c_str());
}

void Animator::setTrigger(std::string_view name) {
    if (std::find(controller.triggers.begin(), controller.triggers.end(), name) ==
        controller.triggers.end()) {
        warnOnce("no transition uses the trigger \"" + std::string(name) + "\"");
        return;
    }
    // A trigger is either set or not, with no count: setting it twice before it is consumed fires
    // one transition.
    if (!isTriggerSet(name)) setTriggers_.emplace_back(name);
}

void Animator::resetTrigger(std::string_view name) {
    std::erase(setTriggers_, name);
}

bool Animator::isTriggerSet(std::string_view name) const {
    return std::find(setTriggers_.begin(), setTriggers_.end(), name) != setTriggers_.end();
}

void Animator::setFloat(std::string_view name, float value) {
    for (auto& f : floats_)
        if (f.first == name) {
            f.second = value;
            return;
        }
    warnOnce("no float parameter \"" + std::string(name) + "\"");
}

float Animator::getFloat(std::string_view name) const {
    for (auto& f : floats_)
        if (f.first == name) return f.second;
    return 0;
}

// An enabled state other than current_ counts as a fade still under way.
bool Animator::isInTransition() const {
    for (auto& s : player_.states())
        if (s->enabled && s->name() != current_) return true;
    return false;
}

bool Animator::fires(const AnimatorTransition& t) const {
    if (t.fromAny ? t.to == current_ : t.from != current_) return false;
    if (!t.trigger.empty() && !isTriggerSet(t.trigger)) return false;
    for (const AnimatorCondition& c : t.conditions) {
        const float v = getFloat(c.parameter);
        // The comparisons are strict and negated: a value equal to the threshold satisfies neither
        // kind, and nor does NaN. With "greater": 0.1 one way and "less": 0.1 the other, a value
        // of 0.1 keeps the current state.
        if (c.greater ? !(v > c.threshold) : !(v < c.threshold)) return false;
    }
    return t.exitTime < 0 || stateTime_ >= t.exitTime;
}

// Transitions are judged before playing, against the time reached last frame, and at most one is
// taken. A trigger set while the player updates is therefore looked at on the next call.
void Animator::update(float seconds) {
    if (current_.empty()) return;
    for (const AnimatorTransition& t : controller.transitions)
        if (fires(t)) {
            if (!t.trigger.empty()) resetTrigger(t.trigger);
            enter(t.to, t.fadeSeconds);
            break;
        }
    const float step = seconds * speed;
    player_.update(object(), step);
    if (const AnimationState* s = player_.state(current_)) {
        const float len = s->length();
        // A clip of no length is over as soon as it has played a frame.
        stateTime_ += len > 0 ? step * s->speed / len : 1.0f;
    }
}

}  // namespace ws
