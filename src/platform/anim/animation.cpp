/*
 * Connects one component to a ClipPlayer, which holds the states and does the playing. onCreate
 * builds the states, onActivate joins the AnimationSystem, and the system then calls update each
 * frame. Play and cross-fade calls go to the player, with one queued name kept here and started by
 * update once the player is idle.
 */
#include "platform/anim/animation.h"

#include "platform/anim/anim_system.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace ws {

void Animation::reflect(TypeBuilder<Animation>& t) {
    t.field("clip", &Animation::clip)
        .field("clips", &Animation::clips)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("animateWhenOffscreen", &Animation::animateWhenOffscreen)
        .field("held", &Animation::held)
        .op("Play", &Animation::opPlay)
        .op("CrossFade", &Animation::opCrossFade)
        .op("Stop", static_cast<void (Animation::*)()>(&Animation::stop));
}

AnimationState& Animation::addClip(std::shared_ptr<AnimationClip> c, std::string name) {
    if (name.empty()) name = c->name;
    return player_.addState(std::move(name), std::move(c));
}

// States are looked up by name and the first clip with a name wins, so a default clip that is also
// listed in clips is added once.
void Animation::onCreate() {
    for (auto& c : clips)
        if (c && !player_.state(c->name)) addClip(c);
    if (clip && !player_.state(clip->name)) addClip(clip);
}

void Animation::onActivate() {
    if (AnimationSystem* s = AnimationSystem::of(scene())) s->track(*this);
    if (playAutomatically && clip && !isPlaying()) play();
}

bool Animation::play() {
    if (!clip) return false;
    // The default clip may have been swapped for the clip of another state; play that state.
    for (auto& s : player_.states())
        if (s->clip == clip) return player_.play(s->name());
    return player_.play(addClip(clip).name());
}

bool Animation::play(std::string_view name) {
    queued_.clear();
    return player_.play(name);
}

bool Animation::crossFade(std::string_view name, float fadeSeconds, bool stopAllOthers) {
    queued_.clear();
    return player_.crossFade(name, fadeSeconds, stopAllOthers);
}

bool Animation::playQueued(std::string_view name) {
    if (!player_.state(name)) return false;
    if (!isPlaying()) return player_.play(name);
    // There is a single slot: a later call replaces the name that was waiting.
    queued_ = name;
    return true;
}

void Animation::update(float seconds) {
    // Held frames only add up: after two held frames of 0.02 s, a third that is not held plays
    // 0.06 s.
    unsampled_ += seconds;
    if (held) return;
    seconds = unsampled_;
    unsampled_ = 0;
    player_.update(object(), seconds);
    if (!queued_.empty() && !isPlaying()) {
        // Calls the player directly, because play(name) clears queued_ before using the name,
        // which would be a view of it.
        player_.play(queued_);
        queued_.clear();
    }
}

// Content bindings name states in text, so a name that is not one is reported rather than ignored.
void Animation::opPlay(const std::string& name) {
    if (!(name.empty() ? play() : play(name)))
        logWarning("anim", "Animation on %s: nothing to play under \"%s\"", transform().path().c_str(),
                   name.c_str());
}

void Animation::opCrossFade(const std::string& name) {
    if (!crossFade(name))
        logWarning("anim", "Animation on %s: no state \"%s\" to cross-fade to", transform().path().c_str(),
                   name.c_str());
}

}  // namespace ws
