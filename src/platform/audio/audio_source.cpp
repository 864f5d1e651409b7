/*
 * Gives each source one voice for its clip and up to eight more for overlapping one-shots, all
 * from the engine's audio device. Voices are made on first need, kept through stop and
 * deactivation, and destroyed when the component is removed. An active source sits in the scene's
 * AudioSystem, whose lateFrame moves the ears, pushes each source's fields to its voices and then
 * advances the device. Without a device service nothing is played.
 */
#include "platform/audio/audio_source.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace ws {
namespace {

// A rifle firing fast overlaps a few of its own shots; beyond this the oldest is cut.
constexpr size_t kMaxShotsPerSource = 8;

// The static pause calls have no scene to ask, so they go through the current engine, if there is
// one.
AudioDevice* engineDevice() {
    return Engine::exists() ? Engine::current().service<AudioDevice>() : nullptr;
}

}  // namespace

// [SECTION] AudioSource

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("pitch", &AudioSource::pitch)
        .field("volume", &AudioSource::volume)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .op("play", &AudioSource::play)
        .op("stop", &AudioSource::stop);
}

AudioDevice* AudioSource::device() const {
    return scene().engine().service<AudioDevice>();
}

// loop stays false here, so a one-shot ends by itself; play() and sync() set it for the main
// voice. Gain is a product: volume 0.5 with volumeScale 0.8 plays at 0.4.
VoiceParams AudioSource::params(float volumeScale) const {
    VoiceParams p;
    p.gain = volume * volumeScale;
    p.pitch = pitch;
    p.spatial = spatialBlend >= 0.5f;
    p.position = transform().position();
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    return p;
}

void AudioSource::play() {
    AudioDevice* d = device();
    if (!d || !clip || !isActiveAndEnabled()) return;
    // When the device has no voice left, voice_ stays 0, the device ignores the call below, and
    // the next play() asks again.
    if (!voice_) voice_ = d->createVoice();
    VoiceParams p = params(1.0f);
    p.loop = loop;
    d->play(voice_, clip, p);
}

void AudioSource::stop() {
    AudioDevice* d = device();
    if (!d) return;
    d->stop(voice_);
    for (const Shot& s : shots_) d->stop(s.voice);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
    AudioDevice* d = device();
    if (!d || !shot || !isActiveAndEnabled()) return;
    Shot* free = nullptr;
    for (Shot& s : shots_)
        if (!d->isPlaying(s.voice)) {
            free = &s;
            break;
        }
    if (!free && shots_.size() < kMaxShotsPerSource) {
        // The pointer is taken after emplace_back, since growing the vector moves the shots.
        if (VoiceId v = d->createVoice()) free = &shots_.emplace_back(Shot{v, 1.0f});
    }
    if (!free) {
        // Reached with eight shots playing, or with fewer when the device has run out of voices;
        // with none of its own to cut, the source drops the shot.
        if (shots_.empty()) return;
        // Cut the oldest: move it to the back so the next cut takes the one after.
        std::rotate(shots_.begin(), shots_.begin() + 1, shots_.end());
        free = &shots_.back();
    }
    free->volumeScale = volumeScale;
    d->play(free->voice, shot, params(volumeScale));
}

bool AudioSource::isPlaying() const {
    AudioDevice* d = device();
    if (!d) return false;
    if (d->isPlaying(voice_)) return true;
    for (const Shot& s : shots_)
        if (d->isPlaying(s.voice)) return true;
    return false;
}

float AudioSource::time() const {
    AudioDevice* d = device();
    return d ? d->playbackSeconds(voice_) : 0.0f;
}

void AudioSource::sync() {
    AudioDevice* d = device();
    if (!d) return;
    if (voice_) {
        VoiceParams p = params(1.0f);
        p.loop = loop;
        d->setParams(voice_, p);
    }
    // Each shot keeps its own scale, so a change of volume reaches shots already sounding and
    // leaves their relative loudness alone.
    for (const Shot& s : shots_)
        if (d->isPlaying(s.voice)) d->setParams(s.voice, params(s.volumeScale));
}

void AudioSource::onActivate() {
    if (AudioSystem* s = scene().system<AudioSystem>()) s->add(*this);
    if (playOnAwake) play();
}

void AudioSource::onDeactivate() {
    // The system holds plain pointers, so a source must leave its list before it goes away.
    if (AudioSystem* s = scene().system<AudioSystem>()) s->remove(*this);
    stop();
}

void AudioSource::onRemove() {
    releaseVoices();
}

void AudioSource::releaseVoices() {
    if (AudioDevice* d = device()) {
        d->destroyVoice(voice_);
        for (const Shot& s : shots_) d->destroyVoice(s.voice);
    }
    voice_ = 0;
    shots_.clear();
}

// [SECTION] AudioListener

void AudioListener::onActivate() {
    if (AudioSystem* s = scene().system<AudioSystem>()) s->setListener(this);
}

void AudioListener::onDeactivate() {
    AudioSystem* s = scene().system<AudioSystem>();
    // Only the listener now hearing hands over; one that was replaced earlier must not unseat its
    // successor.
    if (s && s->listener() == this) s->setListener(scene().findComponent<AudioListener>());
}

void AudioListener::setPaused(bool paused) {
    if (AudioDevice* d = engineDevice()) d->setPaused(paused);
}

bool AudioListener::paused() {
    AudioDevice* d = engineDevice();
    return d && d->paused();
}

// [SECTION] AudioSystem

void AudioSystem::lateFrame(float /*seconds*/) {
    AudioDevice* d = scene_.engine().service<AudioDevice>();
    if (!d) return;
    if (AudioListener* l = listener_.get())
        d->setListener(l->transform().position(), l->transform().rotation());
    for (AudioSource* s : sources_) s->sync();
    // Sound runs in real time: slow motion and the pause menu's time scale do not stretch it.
    d->update(scene_.engine().clock.unscaledDeltaTime);
}

}  // namespace ws
