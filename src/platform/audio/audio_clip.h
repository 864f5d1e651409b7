// Audio clips: mono PCM made by code. Content files name them as "audioclip:<name>" (clips that
// code put into the AssetLibrary) or describe them inline as {"gen": "<generator>", ...params}.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/codec.h"
#include "platform/core/json_fwd.h"

namespace ws {

struct AudioClip {
    static constexpr const char* assetKind = "audioclip";
    std::string name;
    int sampleRate = 22050;        // samples per second
    std::vector<int16_t> samples;  // mono, -32767 to 32767, as the device plays them

    // A sample from -1 to 1 (clamped) in the clip's 16 bits.
    static int16_t sample(float v) {
        return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    }

    float length() const {  // seconds
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

// Makes a clip from the parameters of an inline description (the whole object, "gen" included).
// Throws std::invalid_argument (or ContentError) for parameters it cannot use; the loader turns
// that into an error naming the file and place.
using ClipGenerator = std::function<AudioClip(const Json& params)>;
void registerClipGenerator(const std::string& name, ClipGenerator generator);

// params[key] as a number in [min, max], or `fallback` when absent; throws std::invalid_argument.
float clipParam(const Json& params, const char* key, float fallback, float min, float max);

// Puts a clip made by code into the AssetLibrary under clip.name, so files can say
// "audioclip:<name>", and returns it.
std::shared_ptr<AudioClip> addAudioClip(AudioClip clip);

// The AssetLibrary loader of kind "audioclip".
std::shared_ptr<void> loadAudioClip(const Json& desc, ReadContext& ctx);

// "tone": a sine wave with short fades. Parameters: frequency (Hz, 440), seconds (0.25),
// volume (0 to 1, 0.5), sampleRate (22050).
AudioClip makeTone(const Json& params);

}  // namespace ws
