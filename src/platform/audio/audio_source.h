// AudioSource and AudioListener components and the scene system that moves them with their
// transforms.
//
// Field changes (volume, pitch, loop...) and positions reach the device once a frame, after every
// onLateFrame; play() and playOneShot() apply them at once.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"

namespace ws {

class AudioSystem;

class AudioSource : public Component {
  public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` each time the source becomes active
    float pitch = 1.0f;
    float volume = 1.0f;
    // 0 heard the same everywhere, 1 placed in the world; at 0.5 and above the source is placed.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;    // metres
    float maxDistance = 500.0f;  // metres

    // Plays `clip` from its start; does nothing while the source is inactive or has no clip.
    void play();
    // Stops the clip and every one-shot of this source.
    void stop();
    // Plays `shot` once over whatever the source is playing, at volume × volumeScale, with the
    // source's pitch and place. The clip being played is not interrupted.
    void playOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale = 1.0f);
    // True while the clip or any one-shot plays (the global pause counts as playing).
    bool isPlaying() const;
    // Seconds into `clip` the source has played.
    float time() const;

    void onActivate() override;
    void onDeactivate() override;
    void onRemove() override;

    static void reflect(TypeBuilder<AudioSource>& t);

  private:
    friend class AudioSystem;
    struct Shot {
        VoiceId voice = 0;
        float volumeScale = 1.0f;
    };
    AudioDevice* device() const;
    VoiceParams params(float volumeScale) const;
    void sync();  // pushes fields and position to the device
    void releaseVoices();

    VoiceId voice_ = 0;
    std::vector<Shot> shots_;
};

// The ears of the scene. The most recently activated listener hears; when it goes, another
// active one takes over.
class AudioListener : public Component {
  public:
    void onActivate() override;
    void onDeactivate() override;

    // The game's "pause all audio": every source of every scene stops where it is and resumes
    // from there. Sources played while paused start when the pause ends.
    static void setPaused(bool paused);
    static bool paused();
};

class AudioSystem : public SceneSystem {
  public:
    explicit AudioSystem(Scene& scene) : scene_(scene) {}
    void lateFrame(float seconds) override;

    void add(AudioSource& s) { sources_.push_back(&s); }
    void remove(AudioSource& s) { std::erase(sources_, &s); }
    void setListener(AudioListener* l) { listener_ = l; }
    AudioListener* listener() const { return listener_.get(); }

  private:
    Scene& scene_;
    std::vector<AudioSource*> sources_;  // active sources; each removes itself when it deactivates
    Ref<AudioListener> listener_;
};

}  // namespace ws
