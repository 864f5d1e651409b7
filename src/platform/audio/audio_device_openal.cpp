// The OpenAL Soft backend: voices are OpenAL sources on the default (or named) output. When there
// is none, or the game is muted, the silent output (audio_device_silent.cpp) takes its place.
//
// OpenAL is right-handed with -Z forward; our world is left-handed with +Z forward, so Z flips on
// the way in. That keeps +X on the right ear.
#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/core/log.h"

namespace ws {
namespace {

// Standard error goes to /dev/null while one of these lives.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, 2);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

ALfloat alZ(float z) {
    return -z;
}

class OpenAlDevice : public AudioDevice {
  public:
    // Opens the output; audible() says whether it worked.
    explicit OpenAlDevice(const std::string& deviceName) {
        {
            // The sound libraries report every backend they try and fail on standard error; the
            // game says in one line of its own when there is no sound.
            const QuietStderr quiet;
            device_ = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
            if (device_) context_ = alcCreateContext(device_, nullptr);
        }
        if (!context_) {
            if (device_) alcCloseDevice(device_);
            device_ = nullptr;
            return;
        }
        alcMakeContextCurrent(context_);
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    }

    ~OpenAlDevice() override {
        if (!context_) return;
        use();
        for (ALuint v : voices_) alDeleteSources(1, &v);
        for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    bool audible() const override { return context_ != nullptr; }

    VoiceId createVoice() override {
        if (!use()) return 0;
        alGetError();
        ALuint v = 0;
        alGenSources(1, &v);
        if (alGetError() != AL_NO_ERROR || v == 0) return 0;
        voices_.insert(v);
        return v;
    }

    void destroyVoice(VoiceId v) override {
        if (!voices_.count(v) || !use()) return;
        waiting_.erase(v);
        voices_.erase(v);
        ALuint id = v;
        alDeleteSources(1, &id);
    }

    void play(VoiceId v, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p) override {
        if (!voices_.count(v) || !clip || !use()) return;
        ALuint buffer = bufferFor(clip);
        if (!buffer) return;
        alSourceStop(v);  // a playing source cannot change its buffer
        alSourcei(v, AL_BUFFER, static_cast<ALint>(buffer));
        setParams(v, p);
        if (paused_) {
            alSourceRewind(v);
            waiting_.insert(v);
        } else {
            alSourcePlay(v);
        }
    }

    void setParams(VoiceId v, const VoiceParams& p) override {
        if (!voices_.count(v) || !use()) return;
        alSourcef(v, AL_GAIN, std::max(p.gain, 0.0f));
        alSourcef(v, AL_PITCH, std::clamp(p.pitch, 0.01f, 10.0f));
        alSourcei(v, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        alSourcei(v, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
        if (p.spatial)
            alSource3f(v, AL_POSITION, p.position.x, p.position.y, alZ(p.position.z));
        else
            alSource3f(v, AL_POSITION, 0.0f, 0.0f, 0.0f);
        const float minD = std::max(p.minDistance, 0.01f);
        alSourcef(v, AL_REFERENCE_DISTANCE, minD);
        alSourcef(v, AL_MAX_DISTANCE, std::max(p.maxDistance, minD));
    }

    void stop(VoiceId v) override {
        if (!voices_.count(v) || !use()) return;
        waiting_.erase(v);
        alSourceStop(v);
    }

    bool isPlaying(VoiceId v) const override {
        if (!voices_.count(v) || !use()) return false;
        if (waiting_.count(v)) return true;
        ALint state = AL_STOPPED;
        alGetSourcei(v, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

    float playbackSeconds(VoiceId v) const override {
        if (!voices_.count(v) || !use()) return 0.0f;
        ALfloat s = 0.0f;
        alGetSourcef(v, AL_SEC_OFFSET, &s);
        return s;
    }

    void setListener(const vec3& position, const quat& rotation) override {
        if (!use()) return;
        const vec3 f = rotation * kForward, u = rotation * kUp;
        const ALfloat orientation[6] = {f.x, f.y, alZ(f.z), u.x, u.y, alZ(u.z)};
        alListener3f(AL_POSITION, position.x, position.y, alZ(position.z));
        alListenerfv(AL_ORIENTATION, orientation);
    }

    void setPaused(bool paused) override {
        if (paused == paused_ || !use()) return;
        paused_ = paused;
        if (paused) {
            // Only what is playing now resumes later; a finished or stopped voice stays quiet.
            std::vector<ALuint> playing;
            for (ALuint v : voices_) {
                ALint state = AL_STOPPED;
                alGetSourcei(v, AL_SOURCE_STATE, &state);
                if (state == AL_PLAYING) playing.push_back(v);
            }
            if (!playing.empty()) alSourcePausev(static_cast<ALsizei>(playing.size()), playing.data());
            waiting_.insert(playing.begin(), playing.end());
        } else {
            std::vector<ALuint> resume(waiting_.begin(), waiting_.end());
            waiting_.clear();
            if (!resume.empty()) alSourcePlayv(static_cast<ALsizei>(resume.size()), resume.data());
        }
    }
    bool paused() const override { return paused_; }

    void update(float /*realSeconds*/) override {}  // OpenAL mixes on its own thread

  private:
    struct Buffer {
        ALuint id = 0;
        std::shared_ptr<const AudioClip> clip;  // held so its address is not reused for another clip
    };

    // Another engine in the same process may have made its own context current.
    bool use() const {
        if (!context_) return false;
        if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
        return true;
    }

    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end()) return it->second.id;
        static_assert(sizeof(ALshort) == sizeof(clip->samples[0]));
        alGetError();
        ALuint id = 0;
        alGenBuffers(1, &id);
        alBufferData(id, AL_FORMAT_MONO16, clip->samples.data(),
                     static_cast<ALsizei>(clip->samples.size() * sizeof(ALshort)), clip->sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &id);
            return 0;
        }
        buffers_[clip.get()] = Buffer{id, clip};
        return id;
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool paused_ = false;
    std::unordered_set<ALuint> voices_;
    std::unordered_set<ALuint> waiting_;  // held by the global pause
    std::unordered_map<const AudioClip*, Buffer> buffers_;
};

}  // namespace

std::shared_ptr<AudioDevice> openAudioDevice(const AudioDeviceOptions& options) {
    std::string why = "muted";
    if (!options.mute) {
        auto loud = std::make_shared<OpenAlDevice>(options.deviceName);
        if (loud->audible()) return loud;
        why = "no audio output device";
        if (!options.deviceName.empty()) why += " named \"" + options.deviceName + "\"";
    }
    static bool told = false;
    if (!told) {
        logInfo("audio", "%s; sound is mixed silently", why.c_str());
        told = true;
    }
    return openSilentAudioDevice();
}

}  // namespace ws
