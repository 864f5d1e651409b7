// The sound output: voices that play clips, the listener, and the global pause.
//
// One device per run, installed as an engine service. When there is no output device, or the
// game runs muted, a silent output takes its place: it mixes nothing, but keeps each voice's
// place in its clip by the frame's real time, so voices start, loop and end exactly as they would
// aloud; the game never fails for lack of sound.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/math.h"

namespace ws {

struct AudioClip;

// A voice plays one clip at a time; 0 is no voice.
using VoiceId = uint32_t;

struct VoiceParams {
    float gain = 1.0f;   // 0 is silent, 1 the clip as it is
    float pitch = 1.0f;  // playback speed; 2 plays an octave up in half the time
    bool loop = false;
    bool spatial = false;        // false: heard the same wherever it is (UI clicks, the hunter's rifle)
    vec3 position{0.0f};         // world position in metres, for spatial voices
    float minDistance = 1.0f;    // metres within which a spatial voice is at full gain
    float maxDistance = 500.0f;  // metres beyond which it gets no quieter
};

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    // False when sound goes to the silent output.
    virtual bool audible() const = 0;

    // 0 when the device has no voices left; every call taking a VoiceId accepts 0 and does nothing.
    virtual VoiceId createVoice() = 0;
    virtual void destroyVoice(VoiceId v) = 0;
    // Plays `clip` from its start (restarting the voice when it is playing). While the global
    // pause is on, the voice waits and starts when it ends.
    virtual void play(VoiceId v, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p) = 0;
    // Applies new parameters to a voice, playing or not.
    virtual void setParams(VoiceId v, const VoiceParams& p) = 0;
    virtual void stop(VoiceId v) = 0;
    // True from play until the clip ends or stop, the global pause included.
    virtual bool isPlaying(VoiceId v) const = 0;
    // Seconds into the clip the voice has played.
    virtual float playbackSeconds(VoiceId v) const = 0;

    // Where the ears are: world position (metres) and rotation.
    virtual void setListener(const vec3& position, const quat& rotation) = 0;

    // Pauses every voice at once, and resumes the ones it paused.
    virtual void setPaused(bool paused) = 0;
    virtual bool paused() const = 0;

    // Once a frame with the frame's real time; advances the silent output's voices.
    virtual void update(float realSeconds) = 0;
};

struct AudioDeviceOptions {
    bool mute = false;       // the silent output even when a device exists (--mute)
    std::string deviceName;  // empty: the system's default output
};

// Opens the output; falls back to the silent output, saying so once on stderr. Never throws.
std::shared_ptr<AudioDevice> openAudioDevice(const AudioDeviceOptions& options);
// The silent output alone.
std::shared_ptr<AudioDevice> openSilentAudioDevice();

}  // namespace ws
