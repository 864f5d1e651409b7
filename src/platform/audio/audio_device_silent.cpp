// The silent output: what plays when the game is muted or there is no output device.
//
// Nothing is mixed. Each voice keeps its place in its clip, advanced by the frame's real time
// times its pitch, so voices start, loop, pause and end exactly as they would aloud while a muted
// frame costs a few additions per playing voice.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"

namespace ws {
namespace {

// As many voices as the audible output offers by default, so a muted run runs out where a loud
// one would.
constexpr size_t kMaxVoices = 256;

class SilentDevice : public AudioDevice {
  public:
    bool audible() const override { return false; }

    VoiceId createVoice() override {
        if (voices_.size() >= kMaxVoices) return 0;
        const VoiceId v = nextId_++;
        voices_.emplace(v, Voice{});
        return v;
    }

    void destroyVoice(VoiceId v) override { voices_.erase(v); }

    void play(VoiceId v, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p) override {
        Voice* voice = find(v);
        if (!voice || !clip) return;
        voice->clip = clip;
        voice->length = static_cast<double>(clip->length());
        voice->seconds = 0;
        voice->state = paused_ ? State::Held : State::Playing;
        setParams(v, p);
    }

    void setParams(VoiceId v, const VoiceParams& p) override {
        if (Voice* voice = find(v)) {
            voice->pitch = std::clamp(p.pitch, 0.01f, 10.0f);
            voice->loop = p.loop;
        }
    }

    void stop(VoiceId v) override {
        if (Voice* voice = find(v)) voice->state = State::Stopped;
    }

    bool isPlaying(VoiceId v) const override {
        const Voice* voice = find(v);
        return voice && voice->state != State::Stopped;
    }

    // A stopped voice is back at the start of its clip, as an audible one is.
    float playbackSeconds(VoiceId v) const override {
        const Voice* voice = find(v);
        return voice && voice->state != State::Stopped ? static_cast<float>(voice->seconds) : 0.0f;
    }

    void setListener(const vec3& /*position*/, const quat& /*rotation*/) override {}

    void setPaused(bool paused) override {
        if (paused == paused_) return;
        paused_ = paused;
        // Only what plays now is held; a finished or stopped voice stays quiet afterwards.
        for (auto& [id, voice] : voices_)
            if (voice.state != State::Stopped) voice.state = paused ? State::Held : State::Playing;
    }
    bool paused() const override { return paused_; }

    void update(float realSeconds) override {
        if (paused_ || realSeconds <= 0) return;
        for (auto& [id, voice] : voices_) {
            if (voice.state != State::Playing) continue;
            voice.seconds += static_cast<double>(realSeconds) * voice.pitch;
            if (voice.seconds < voice.length) continue;
            if (voice.loop && voice.length > 0)
                voice.seconds = std::fmod(voice.seconds, voice.length);
            else
                voice.state = State::Stopped;
        }
    }

  private:
    enum class State { Stopped, Playing, Held };  // Held: waiting for the global pause to end
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double length = 0;   // seconds of the clip
        double seconds = 0;  // into the clip
        float pitch = 1.0f;
        bool loop = false;
        State state = State::Stopped;
    };

    Voice* find(VoiceId v) {
        auto it = voices_.find(v);
        return it == voices_.end() ? nullptr : &it->second;
    }
    const Voice* find(VoiceId v) const {
        auto it = voices_.find(v);
        return it == voices_.end() ? nullptr : &it->second;
    }

    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
    bool paused_ = false;
};

}  // namespace

std::shared_ptr<AudioDevice> openSilentAudioDevice() {
    return std::make_shared<SilentDevice>();
}

}  // namespace ws
